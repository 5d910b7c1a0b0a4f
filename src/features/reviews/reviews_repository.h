#pragma once

#include "core/api/result.h"
#include "core/api/url_encoding.h"
#include "features/reviews/review.h"
#include "features/reviews/review_summary.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class ApiClient;
class StateScope;

// reviewsRepositoryProvider: the guest reviews of a branch and the two actions on one.
class ReviewsRepository {
 public:
  explicit ReviewsRepository(StateScope &scope);
  explicit ReviewsRepository(ApiClient &api) : m_api(api) {}

  QCoro::Task<Result<ReviewsPage>> list(QString branchId, std::optional<DateTime> before,
                                        bool cafeOnly, int limit, std::optional<QString> productId,
                                        std::optional<int> rating,
                                        std::optional<ReviewStatus> status);
  // The text is sent trimmed; an empty one removes the reply.
  QCoro::Task<Result<Review>> reply(QString reviewId, QString text);
  QCoro::Task<Result<Review>> setHidden(QString reviewId, bool hidden);

  // The query of a page, in the order it is sent.
  static QueryParams listQuery(const std::optional<DateTime> &before, bool cafeOnly, int limit,
                               const std::optional<QString> &productId,
                               const std::optional<int> &rating,
                               const std::optional<ReviewStatus> &status);

 private:
  ApiClient &m_api;
};
