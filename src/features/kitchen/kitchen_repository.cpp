/*
 * Turns the board's read and its line moves into API calls. The public methods wrap private
 * coroutines in runGuarded, so callers get a Result. The ApiClient is held by reference and must
 * outlive the repository and its running tasks.
 */
#include "features/kitchen/kitchen_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/api/url_encoding.h"
#include "core/state/state_scope.h"
#include "features/branches/item_list.h"

KitchenRepository::KitchenRepository(StateScope &scope)
    : KitchenRepository(scope.read<ApiClient>()) {}

namespace {

// The id is taken by value so that the coroutine owns it across the suspension at co_await.
// Without a station the query parameter is left out altogether.
QCoro::Task<QList<KitchenTicket>> getTickets(ApiClient &api, QString branchId,
                                             std::optional<Station> station) {
  QueryParams query;
  if (station) query.append({QStringLiteral("station"), enumValueName(*station)});
  const QString path =
      QStringLiteral("/branches/") + pathSegment(branchId) + QStringLiteral("/kitchen");
  co_return readItems<KitchenTicket>(co_await api.get(path, std::move(query), AnswerShape::object));
}

QCoro::Task<void> postPrep(ApiClient &api, Json body) {
  co_await api.post(QStringLiteral("/order-items/prep"), std::move(body));
}

}  // namespace

QCoro::Task<Result<QList<KitchenTicket>>> KitchenRepository::fetchTickets(
    QString branchId, std::optional<Station> station) {
  co_return co_await runGuarded(getTickets(m_api, std::move(branchId), station));
}

QCoro::Task<Result<std::monostate>> KitchenRepository::markPrep(QList<QString> itemIds,
                                                                PrepStatus status) {
  co_return co_await runGuarded(postPrep(m_api, prepBody(itemIds, status)));
}

Json KitchenRepository::prepBody(const QList<QString> &itemIds, PrepStatus status) {
  // Starts as an array so that an empty list of ids still gives "item_ids": [].
  Json ids = Json::array();
  for (const QString &id : itemIds) ids.push_back(id.toStdString());
  return Json{{"item_ids", std::move(ids)}, {"status", enumValueName(status).toStdString()}};
}
