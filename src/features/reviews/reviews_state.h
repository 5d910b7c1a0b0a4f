#pragma once

#include "core/api/app_error.h"
#include "features/reviews/review.h"
#include "features/reviews/review_summary.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The loaded reviews of a branch, newest first. The default value is the empty state shown
// without a branch.
struct ReviewsState {
  QList<Review> items;
  ReviewSummary summary;
  bool hasMore = false;            // a full page came last
  std::optional<DateTime> cursor;  // createdAt of the last review loaded
  bool loadingMore = false;        // a further page is on its way
  QSet<QString> newIds;            // reviews that arrived through a live refresh
};

// What reviewsProvider shows: a value, an error, or neither yet. `loading` is set while the
// list is built anew for another branch or filter (or a retry); the old value stays beside it.
struct ReviewsView {
  std::optional<ReviewsState> value;
  std::optional<AppError> error;
  bool loading = false;
};
