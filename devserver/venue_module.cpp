/*
 * Serves the tables of a branch over HTTP and lets them be created, changed, removed and
 * reordered. A route hands its request to a handler, which resolves the caller and checks branch
 * and permission before it looks at the body. The helpers share one convention: a returned reply
 * is a refusal to pass on, and nullopt means carry on. Records live in one list behind caller.data
 * that holds the tables of several branches, and their order there is the order listed. Writes
 * change that list first and emit "table.updated" afterwards.
 */
#include "venue_module.h"

#include "session_registry.h"
#include "table_service_json.h"

#include <QSet>

// The route level asks only for a signed-in user; branch and permission are left to the handlers.
// "{id}" is a branch in the paths under "/branches" and a table in those under "/tables". The
// handlers capture this, so the module must live as long as the routes can be called.
void VenueModule::addRoutes(RouteTable &routes) {
  const auto signedIn = RouteTable::Access::SignedIn;
  routes.add("GET", QStringLiteral("/branches/{id}/tables"), signedIn,
             [this](const RouteContext &c) { return listTables(c); });
  routes.add(
      "POST", QStringLiteral("/branches/{id}/tables"), signedIn,
      [this](const RouteContext &c) { return createTable(c); },
      BodyShape{{"name", JsonKind::Text},
                {"area", JsonKind::Text},
                {"capacity", JsonKind::Number},
                {"is_active", JsonKind::Flag}});
  routes.add(
      "PATCH", QStringLiteral("/tables/{id}"), signedIn,
      [this](const RouteContext &c) { return updateTable(c); },
      BodyShape{{"name", JsonKind::Text},
                {"area", JsonKind::Text},
                {"capacity", JsonKind::Number},
                {"is_active", JsonKind::Flag}});
  routes.add("DELETE", QStringLiteral("/tables/{id}"), signedIn,
             [this](const RouteContext &c) { return deleteTable(c); });
  routes.add("POST", QStringLiteral("/tables/{id}/qr"), signedIn,
             [this](const RouteContext &c) { return rotateQr(c); });
  routes.add(
      "PUT", QStringLiteral("/branches/{id}/tables/order"), signedIn,
      [this](const RouteContext &c) { return reorderTables(c); },
      BodyShape{{"ids", JsonKind::List}});
}

namespace {
// Both limits are also written out in the refusal texts below, so text and number have to change
// together.
constexpr qsizetype kTableNameMax = 60;
constexpr int kCapacityMax = 100;

// Expects a name that is already trimmed, so that one made of spaces arrives empty and is refused.
// The size counts UTF-16 units, so a character outside the basic plane uses up two of the 60.
std::optional<HttpReply> checkTableName(const QString &name) {
  if (name.isEmpty() || name.size() > kTableNameMax)
    return TableServiceAccess::invalid(
        QStringLiteral("invalid_name"),
        QStringLiteral("A table needs a name of 1 to 60 characters."));
  return std::nullopt;
}

// Reads "capacity" into the table when the body names it; null clears it.
std::optional<HttpReply> readCapacity(const Json &body, TableRecord &table) {
  // A missing key leaves the table's capacity alone: an update keeps the stored value, and a new
  // table keeps the record's default.
  if (!body.contains("capacity")) return std::nullopt;
  if (body["capacity"].is_null()) {
    table.capacity.reset();
    return std::nullopt;
  }
  const auto capacity = wholeNumber(body, "capacity");
  // Tested before the narrowing to int below, so the cast only sees values from 1 to 100.
  if (!capacity || *capacity < 1 || *capacity > kCapacityMax)
    return TableServiceAccess::invalid(QStringLiteral("invalid_capacity"),
                                       QStringLiteral("The capacity is a whole number, 1 to 100."));
  table.capacity = int(*capacity);
  return std::nullopt;
}

// A missing key and a null both keep the flag as it is; unlike the capacity, it has no empty state
// that null could stand for.
std::optional<HttpReply> readActive(const Json &body, TableRecord &table) {
  if (!body.contains("is_active") || body["is_active"].is_null()) return std::nullopt;
  if (!body["is_active"].is_boolean())
    return TableServiceAccess::invalid(QStringLiteral("invalid_request"),
                                       QStringLiteral("\"is_active\" must be true or false."));
  table.active = body["is_active"].get<bool>();
  return std::nullopt;
}

// Names are unique within a branch, ignoring case, so two branches may both have a "Salon 1". The
// table's own id is skipped, which lets an update keep its name or change only its case. On
// creation the id is not set yet, so the new name is held against the whole branch.
std::optional<HttpReply> checkNameFree(const TenantTables &data, const TableRecord &table) {
  for (const TableRecord &other : data.tables) {
    if (other.id != table.id && other.branchId == table.branchId &&
        other.name.compare(table.name, Qt::CaseInsensitive) == 0)
      return TableServiceAccess::conflict(QStringLiteral("table_name_taken"),
                                          QStringLiteral("The branch has a table of that name."));
  }
  return std::nullopt;
}

QString newQrToken() {
  return QString::fromLatin1(SessionRegistry::randomToken().left(16));
}
}  // namespace

// Walks the tenant's whole list and keeps the tables of this branch, in list order, which is the
// order that reorderTables sets. The open session is looked up per table and goes into its JSON. A
// branch without tables gives an empty array.
HttpReply VenueModule::listTables(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  const QString branchId = context.request.params.value(QStringLiteral("id"));
  if (auto refusal = TableServiceAccess::requireBranch(caller, branchId)) return *refusal;
  if (auto refusal = TableServiceAccess::require(
          caller, {QStringLiteral("floor"), QStringLiteral("tables.manage")}))
    return *refusal;
  Json items = Json::array();
  for (const TableRecord &table : caller.data->tables) {
    if (table.branchId != branchId) continue;
    items.push_back(table_service_json::table(table, caller.data->openSessionOf(table.id)));
  }
  return HttpReply::json({{"items", items}});
}

// Builds the record in a local variable and appends it only when the checks have passed, so a
// refusal leaves no trace. The order of the checks decides which error is heard when several
// apply: name, capacity, active flag, then the clash of names.
HttpReply VenueModule::createTable(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  const QString branchId = context.request.params.value(QStringLiteral("id"));
  if (auto refusal = TableServiceAccess::requireBranch(caller, branchId)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("tables.manage")}))
    return *refusal;
  const Json body = context.request.jsonObject();
  TableRecord table;
  table.branchId = branchId;
  table.name = trimmedText(body, "name");
  table.area = trimmedText(body, "area");
  if (auto refusal = checkTableName(table.name)) return *refusal;
  if (auto refusal = readCapacity(body, table)) return *refusal;
  if (auto refusal = readActive(body, table)) return *refusal;
  if (auto refusal = checkNameFree(*caller.data, table)) return *refusal;
  // The id is drawn after the checks, so refused requests use none up.
  table.id = caller.data->newId("t");
  table.qrCode = newQrToken();
  caller.data->tables.push_back(table);
  m_access.recordAudit(caller, context, QStringLiteral("table.created"), branchId, table.id,
                       std::nullopt,
                       Json{{"name", table.name.toStdString()},
                            {"area", table.area.toStdString()},
                            {"capacity", table.capacity ? Json(*table.capacity) : Json(nullptr)},
                            {"is_active", table.active}});
  m_access.emitEvent(caller, QStringLiteral("table.updated"), branchId,
                     {{"table_id", table.id.toStdString()}});
  // The table has only just been given its id, so it is sent without a session.
  return HttpReply::json(table_service_json::table(table, nullptr), 201);
}

// Common start of the handlers that work on one table. On success *table points at the stored
// record itself, so writes through it take effect at once, and it must not be used after the list
// has been changed. An unknown id is answered before the branch check, which needs the record to
// know the branch. The result of the permission check is passed straight on, nullopt included.
std::optional<HttpReply> VenueModule::resolveTable(const RouteContext &context, Caller *caller,
                                                   TableRecord **table) {
  if (auto refusal = m_access.resolve(context, caller)) return refusal;
  *table = caller->data->table(context.request.params.value(QStringLiteral("id")));
  if (!*table)
    return TableServiceAccess::notFound(QStringLiteral("table_not_found"),
                                        QStringLiteral("No such table."));
  if (auto refusal = TableServiceAccess::requireBranch(*caller, (*table)->branchId)) return refusal;
  return TableServiceAccess::require(*caller, {QStringLiteral("tables.manage")});
}

HttpReply VenueModule::updateTable(const RouteContext &context) {
  Caller caller;
  TableRecord *stored = nullptr;
  if (auto refusal = resolveTable(context, &caller, &stored)) return *refusal;
  const Json body = context.request.jsonObject();
  // The changes go into a copy that replaces the stored record only after the last check. With a
  // good name and a capacity of 101, the refusal therefore leaves the old name in place as well.
  TableRecord table = *stored;
  // A missing or null name keeps the stored one, which then runs through the same check again. An
  // empty string counts as sent: it is refused as a name, but clears the area.
  if (body.contains("name") && !body["name"].is_null()) table.name = trimmedText(body, "name");
  if (body.contains("area") && !body["area"].is_null()) table.area = trimmedText(body, "area");
  if (auto refusal = checkTableName(table.name)) return *refusal;
  if (auto refusal = readCapacity(body, table)) return *refusal;
  if (auto refusal = readActive(body, table)) return *refusal;
  if (auto refusal = checkNameFree(*caller.data, table)) return *refusal;
  *stored = table;
  m_access.emitEvent(caller, QStringLiteral("table.updated"), table.branchId,
                     {{"table_id", table.id.toStdString()}});
  return HttpReply::json(table_service_json::table(table, caller.data->openSessionOf(table.id)));
}

HttpReply VenueModule::deleteTable(const RouteContext &context) {
  Caller caller;
  TableRecord *stored = nullptr;
  if (auto refusal = resolveTable(context, &caller, &stored)) return *refusal;
  // An open session refers to its table by id, so the table has to stay until the bill is closed.
  if (caller.data->openSessionOf(stored->id))
    return TableServiceAccess::conflict(QStringLiteral("table_occupied"),
                                        QStringLiteral("The table has an open bill."));
  // Copied out first, because stored points into the list: remove_if moves records over one
  // another while it compares ids, and after the erase the pointer no longer stands for this
  // table.
  const QString id = stored->id;
  const QString branchId = stored->branchId;
  auto &tables = caller.data->tables;
  tables.erase(std::remove_if(tables.begin(), tables.end(),
                              [&](const TableRecord &table) { return table.id == id; }),
               tables.end());
  m_access.emitEvent(caller, QStringLiteral("table.updated"), branchId,
                     {{"table_id", id.toStdString()}});
  return HttpReply::noContent();
}

HttpReply VenueModule::rotateQr(const RouteContext &context) {
  Caller caller;
  TableRecord *table = nullptr;
  if (auto refusal = resolveTable(context, &caller, &table)) return *refusal;
  // Overwrites the token in the stored record, so the table no longer carries the previous one.
  // The id, the name and an open bill are untouched.
  table->qrCode = newQrToken();
  m_access.emitEvent(caller, QStringLiteral("table.updated"), table->branchId,
                     {{"table_id", table->id.toStdString()}});
  return HttpReply::json(table_service_json::table(*table, caller.data->openSessionOf(table->id)));
}

// Accepts only a full permutation of the branch's tables and rearranges them within the places
// they already hold in the shared list, so tables of other branches do not move.
HttpReply VenueModule::reorderTables(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  const QString branchId = context.request.params.value(QStringLiteral("id"));
  if (auto refusal = TableServiceAccess::requireBranch(caller, branchId)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("tables.manage")}))
    return *refusal;
  const Json body = context.request.jsonObject();
  // The branch's tables where they stand in the list, and the order asked for.
  std::vector<size_t> places;
  QHash<QString, size_t> slotOf;
  auto &tables = caller.data->tables;
  // places collects the branch's positions in ascending order, and slotOf finds the position of a
  // given id. For a list a1, h1, a2, h2, a3 and branch a, places is 0, 2, 4.
  for (size_t i = 0; i < tables.size(); ++i)
    if (tables[i].branchId == branchId) {
      slotOf.insert(tables[i].id, i);
      places.push_back(i);
    }
  const Json ids = body.value("ids", Json::array());
  const auto refuse = [] {
    return TableServiceAccess::invalid(
        QStringLiteral("invalid_order"),
        QStringLiteral("\"ids\" must name each table of the branch exactly once."));
  };
  // Equal counts, together with the checks for unknown and repeated ids below, prove that no table
  // is left out. A missing "ids" counts as an empty list, which fits only a branch without tables.
  if (!ids.is_array() || ids.size() != places.size()) return refuse();
  // Holds copies of the records, because writing straight into the list would overwrite some that
  // are still to be read.
  std::vector<TableRecord> ordered;
  QSet<QString> seen;
  for (const Json &id : ids) {
    if (!id.is_string()) return refuse();
    const QString tableId = QString::fromStdString(id.get<std::string>());
    if (!slotOf.contains(tableId) || seen.contains(tableId)) return refuse();
    seen.insert(tableId);
    ordered.push_back(tables[slotOf.value(tableId)]);
  }
  // Continuing the example, the order a3, a1, a2 is written to places 0, 2, 4 and gives a3, h1,
  // a1, h2, a2.
  for (size_t i = 0; i < places.size(); ++i) tables[places[i]] = ordered[i];
  // The change concerns the branch as a whole, so unlike the events of the other writes this one
  // carries no table_id.
  m_access.emitEvent(caller, QStringLiteral("table.updated"), branchId, Json::object());
  return HttpReply::noContent();
}
