#pragma once

#include "features/reviews/product_names_notifier.h"
#include "features/reviews/reviews_filter.h"

#include <QWidget>

class GlassIconButton;
class ReviewFilterButton;
class Translations;

// The filters above the reviews: what they are about, the rating and the status, and a clear
// button while any is set. Taps only ask; the screen opens the pickers.
class ReviewsFilterBar : public QWidget {
  Q_OBJECT
 public:
  ReviewsFilterBar(const ReviewsFilter &filter, const ProductsById &products,
                   const Translations &translations, QWidget *parent = nullptr);

  ReviewFilterButton *targetButton() const { return m_target; }
  ReviewFilterButton *ratingButton() const { return m_rating; }
  ReviewFilterButton *statusButton() const { return m_status; }
  GlassIconButton *clearButton() const { return m_clear; }

  // The value each button shows for a filter.
  static QString targetValue(const ReviewsFilter &filter, const ProductsById &products,
                             const Translations &translations);
  static QString ratingValue(const ReviewsFilter &filter, const Translations &translations);
  static QString statusValue(const ReviewsFilter &filter, const Translations &translations);

 signals:
  void targetTapped();
  void ratingTapped();
  void statusTapped();
  void clearTapped();

 private:
  ReviewFilterButton *m_target = nullptr;
  ReviewFilterButton *m_rating = nullptr;
  ReviewFilterButton *m_status = nullptr;
  GlassIconButton *m_clear = nullptr;
};
