/*
 * Asks the server for a page of reviews and sends the two changes to one review. Each call builds
 * its path and its query or body, and hands a reading coroutine to runGuarded, which yields a
 * Result; no state is kept besides the client reference.
 */
#include "features/reviews/reviews_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/state/state_scope.h"
#include "features/history/history_repository.h"

namespace {

// The conversion runs inside the task given to runGuarded, so an answer of the wrong kind fails in
// the same place as the request itself.
QCoro::Task<ReviewsPage> readReviewsPage(QCoro::Task<Json> call) {
  co_return ReviewsPage::fromJson(co_await std::move(call));
}

QCoro::Task<Review> readReview(QCoro::Task<Json> call) {
  co_return Review::fromJson(co_await std::move(call));
}

QString reviewPath(const QString &reviewId) {
  return QStringLiteral("/reviews/") + pathSegment(reviewId);
}

}  // namespace

ReviewsRepository::ReviewsRepository(StateScope &scope) : m_api(scope.read<ApiClient>()) {}

QueryParams ReviewsRepository::listQuery(const std::optional<DateTime> &before, bool cafeOnly,
                                         int limit, const std::optional<QString> &productId,
                                         const std::optional<int> &rating,
                                         const std::optional<ReviewStatus> &status) {
  // The limit is sent with every page and the rest only when set: limit 20, product p1 and rating
  // 4 give limit=20, product_id=p1, rating=4.
  QueryParams query{{QStringLiteral("limit"), QString::number(limit)}};
  if (productId) query.append({QStringLiteral("product_id"), *productId});
  if (cafeOnly) query.append({QStringLiteral("target"), QStringLiteral("cafe")});
  if (rating) query.append({QStringLiteral("rating"), QString::number(*rating)});
  if (status) query.append({QStringLiteral("status"), enumValueName(*status)});
  if (before) query.append({QStringLiteral("before"), HistoryRepository::wireInstant(*before)});
  return query;
}

// The arguments are taken by value, as the coroutine goes on when the caller's own may be gone.
QCoro::Task<Result<ReviewsPage>> ReviewsRepository::list(QString branchId,
                                                         std::optional<DateTime> before,
                                                         bool cafeOnly, int limit,
                                                         std::optional<QString> productId,
                                                         std::optional<int> rating,
                                                         std::optional<ReviewStatus> status) {
  const QueryParams query = listQuery(before, cafeOnly, limit, productId, rating, status);
  co_return co_await runGuarded(
      readReviewsPage(m_api.get(QStringLiteral("/branches/%1/reviews").arg(pathSegment(branchId)),
                                query, AnswerShape::object)));
}

QCoro::Task<Result<Review>> ReviewsRepository::reply(QString reviewId, QString text) {
  // The body is a local of the coroutine, so it is there until the answer comes.
  const Json body{{"text", text.trimmed().toStdString()}};
  co_return co_await runGuarded(
      readReview(m_api.put(reviewPath(reviewId) + QStringLiteral("/reply"), body)));
}

QCoro::Task<Result<Review>> ReviewsRepository::setHidden(QString reviewId, bool hidden) {
  const Json body{{"hidden", hidden}};
  co_return co_await runGuarded(readReview(m_api.patch(reviewPath(reviewId), body)));
}
