/*
 * Sends the requests for the company's branches and their tables and reads the answers into
 * records. Each public method passes a file-local coroutine to runGuarded, which makes a Result of
 * its outcome. Those coroutines take ids and bodies by value, so the data lives in their own frame
 * while a request is pending; the ApiClient is held by reference and has to outlive them.
 */
#include "features/branches/venue_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/state/state_scope.h"
#include "features/branches/item_list.h"

VenueRepository::VenueRepository(StateScope &scope) : VenueRepository(scope.read<ApiClient>()) {}

namespace {

// readItems keeps the order received and throws when the list or one of its elements has the wrong
// shape.
QCoro::Task<QList<Branch>> fetchBranches(ApiClient &api) {
  co_return readItems<Branch>(
      co_await api.get(QStringLiteral("/branches"), {}, AnswerShape::object));
}

// Shared by listing and creating; the sort order adds "/order" to it.
QString tablesPath(const QString &branchId) {
  return QStringLiteral("/branches/") + pathSegment(branchId) + QStringLiteral("/tables");
}

QCoro::Task<QList<TableInfo>> fetchTables(ApiClient &api, QString branchId) {
  co_return readItems<TableInfo>(co_await api.get(tablesPath(branchId), {}, AnswerShape::object));
}

QCoro::Task<TableInfo> postTable(ApiClient &api, QString branchId, Json body) {
  co_return TableInfo::fromJson(co_await api.post(tablesPath(branchId), std::move(body)));
}

// A table is addressed by its own id alone, without its branch.
QString tablePath(const QString &id) {
  return QStringLiteral("/tables/") + pathSegment(id);
}

// Writes every field, so the caller has to pass the current value of those that stay the same; an
// empty name or area is sent as "".
Json tableUpdateBody(const QString &name, const QString &area, std::optional<qint64> capacity,
                     bool isActive) {
  Json body = Json::object();
  body["name"] = name.toStdString();
  body["area"] = area.toStdString();
  // An emptied capacity is cleared: a missing key would keep the old one.
  body["capacity"] = capacity ? Json(*capacity) : Json(nullptr);
  body["is_active"] = isActive;
  return body;
}

QCoro::Task<TableInfo> patchTable(ApiClient &api, QString id, Json body) {
  co_return TableInfo::fromJson(co_await api.patch(tablePath(id), std::move(body)));
}

QCoro::Task<> removeTable(ApiClient &api, QString id) {
  co_await api.del(tablePath(id));
}

// Posts without a body and reads the answer as a whole table record.
QCoro::Task<TableInfo> postRotation(ApiClient &api, QString id) {
  co_return TableInfo::fromJson(co_await api.post(tablePath(id) + QStringLiteral("/qr")));
}

QCoro::Task<> putTableOrder(ApiClient &api, QString branchId, QStringList ids) {
  Json body = Json::object();
  // Made an array up front, so an empty list is sent as [] and not as null. The ids follow in list
  // order.
  body["ids"] = Json::array();
  for (const QString &id : ids) body["ids"].push_back(id.toStdString());
  co_await api.put(tablesPath(branchId) + QStringLiteral("/order"), std::move(body));
}

}  // namespace

QCoro::Task<Result<QList<Branch>>> VenueRepository::listBranches() {
  co_return co_await runGuarded(fetchBranches(m_api));
}

QCoro::Task<Result<QList<TableInfo>>> VenueRepository::listTables(QString branchId) {
  co_return co_await runGuarded(fetchTables(m_api, std::move(branchId)));
}

// Unlike an update, a creation leaves out each key that has no value: with only a name and a
// capacity of 4, the body holds "name" and "capacity" and nothing else. An area that is present
// but empty is still sent.
QCoro::Task<Result<TableInfo>> VenueRepository::createTable(QString branchId, QString name,
                                                            std::optional<QString> area,
                                                            std::optional<qint64> capacity,
                                                            std::optional<bool> isActive) {
  Json body = Json::object();
  body["name"] = name.toStdString();
  if (area) body["area"] = area->toStdString();
  if (capacity) body["capacity"] = *capacity;
  if (isActive) body["is_active"] = *isActive;
  co_return co_await runGuarded(postTable(m_api, std::move(branchId), std::move(body)));
}

QCoro::Task<Result<TableInfo>> VenueRepository::updateTable(QString id, QString name, QString area,
                                                            std::optional<qint64> capacity,
                                                            bool isActive) {
  co_return co_await runGuarded(
      patchTable(m_api, std::move(id), tableUpdateBody(name, area, capacity, isActive)));
}

QCoro::Task<Result<std::monostate>> VenueRepository::deleteTable(QString id) {
  // A deletion has no record to return, so success carries std::monostate.
  co_return co_await runGuarded(removeTable(m_api, std::move(id)));
}

QCoro::Task<Result<TableInfo>> VenueRepository::rotateTableQr(QString id) {
  co_return co_await runGuarded(postRotation(m_api, std::move(id)));
}

QCoro::Task<Result<std::monostate>> VenueRepository::reorderTables(QString branchId,
                                                                   QStringList ids) {
  co_return co_await runGuarded(putTableOrder(m_api, std::move(branchId), std::move(ids)));
}
