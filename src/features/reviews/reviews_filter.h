#pragma once

#include "core/state/notifier.h"
#include "features/reviews/review.h"

#include <QString>

#include <optional>

// What the reviews list is narrowed to. The product is set only while the target is product.
struct ReviewsFilter {
  ReviewTarget target = ReviewTarget::all;
  std::optional<QString> productId;
  std::optional<int> rating;           // 1 to 5; none: every rating
  std::optional<ReviewStatus> status;  // none: visible and hidden

  bool isDefault() const { return *this == ReviewsFilter{}; }
  friend bool operator==(const ReviewsFilter &, const ReviewsFilter &) = default;
};

// reviewsFilterProvider: the filter of the reviews, kept for the run.
class ReviewsFilterNotifier : public ValueNotifier<ReviewsFilter> {
 public:
  void setTarget(ReviewTarget target, std::optional<QString> productId = std::nullopt) {
    ReviewsFilter next = value();
    next.target = target;
    next.productId = target == ReviewTarget::product ? std::move(productId) : std::nullopt;
    setValue(std::move(next));
  }
  void setRating(std::optional<int> rating) {
    ReviewsFilter next = value();
    next.rating = rating;
    setValue(std::move(next));
  }
  void setStatus(std::optional<ReviewStatus> status) {
    ReviewsFilter next = value();
    next.status = status;
    setValue(std::move(next));
  }
  void clear() { setValue(ReviewsFilter{}); }
};
