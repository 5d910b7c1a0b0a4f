#pragma once

#include "features/reviews/review.h"
#include "models/json.h"

#include <QList>

#include <array>

// The ratings of what a list shows: their average and count, how many of each star value,
// and how many reviews are hidden.
class ReviewSummary {
 public:
  ReviewSummary() = default;
  ReviewSummary(double average, qint64 count, std::array<qint64, 5> distribution,
                qint64 hiddenCount)
      : m_average(average),
        m_count(count),
        m_distribution(distribution),
        m_hiddenCount(hiddenCount) {}

  // Absent or null is all zeros; a value of the wrong kind fails with ModelReadError.
  static ReviewSummary fromJson(const Json *json);

  double average() const { return m_average; }
  qint64 count() const { return m_count; }
  // The count of one star value, 1 to 5; 0 outside.
  qint64 countOf(int stars) const {
    return stars >= 1 && stars <= 5 ? m_distribution[std::size_t(stars - 1)] : 0;
  }
  qint64 hiddenCount() const { return m_hiddenCount; }
  ReviewSummary withHiddenCount(qint64 count) const {
    ReviewSummary copy = *this;
    copy.m_hiddenCount = count;
    return copy;
  }

  friend bool operator==(const ReviewSummary &, const ReviewSummary &) = default;

 private:
  double m_average = 0;
  qint64 m_count = 0;
  std::array<qint64, 5> m_distribution{};
  qint64 m_hiddenCount = 0;
};

// One answer of the list: its reviews in the server's order and the summary.
struct ReviewsPage {
  QList<Review> items;
  ReviewSummary summary;

  static ReviewsPage fromJson(const Json &json);
};
