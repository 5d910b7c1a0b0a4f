#pragma once

#include "design/glass_surface.h"
#include "features/reviews/review_summary.h"

#include <QList>

class KitText;
class RatingBarRow;
class StarRating;
class Translations;

// The summary above the reviews: the average with its stars, the count and the hidden count
// beside (from 340 px wide) or above the distribution of the five star values.
class RatingSummary : public GlassSurface {
  Q_OBJECT
 public:
  // Below this width the head stands above the distribution.
  static constexpr int kSideBySideFrom = 340;

  RatingSummary(const ReviewSummary &summary, const Translations &translations,
                QWidget *parent = nullptr);

  const ReviewSummary &summary() const { return m_summary; }
  // The shown average ("4.5"), empty without ratings.
  QString averageText() const;
  StarRating *stars() const { return m_stars; }
  KitText *countText() const { return m_count; }
  KitText *hiddenText() const { return m_hidden; }
  KitText *noRatingsText() const { return m_noRatings; }
  // Five star values down to one.
  QList<RatingBarRow *> rows() const { return m_rows; }
  bool isSideBySide() const;
  QWidget *head() const { return m_head; }
  QWidget *distribution() const { return m_distribution; }

  // The average rounded half away from zero, as the stars show it.
  static int roundedAverage(double average);

 private:
  ReviewSummary m_summary;
  QWidget *m_body = nullptr;
  QWidget *m_head = nullptr;
  QWidget *m_distribution = nullptr;
  KitText *m_average = nullptr;
  StarRating *m_stars = nullptr;
  KitText *m_count = nullptr;
  KitText *m_hidden = nullptr;
  KitText *m_noRatings = nullptr;
  QList<RatingBarRow *> m_rows;
};
