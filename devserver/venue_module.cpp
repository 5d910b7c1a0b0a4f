#include "venue_module.h"

#include "session_registry.h"
#include "table_service_json.h"

void VenueModule::addRoutes(RouteTable &routes) {
  const auto signedIn = RouteTable::Access::SignedIn;
  routes.add("GET", QStringLiteral("/branches"), signedIn,
             [this](const RouteContext &c) { return listBranches(c); });
  routes.add("GET", QStringLiteral("/branches/{id}/tables"), signedIn,
             [this](const RouteContext &c) { return listTables(c); });
  routes.add(
      "POST", QStringLiteral("/branches/{id}/tables"), signedIn,
      [this](const RouteContext &c) { return createTable(c); },
      BodyShape{{"name", JsonKind::Text},
                {"area", JsonKind::Text},
                {"capacity", JsonKind::Number},
                {"is_active", JsonKind::Flag}});
}

HttpReply VenueModule::listBranches(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  Json items = Json::array();
  for (const TenantBranch &branch : caller.tenant->branches) {
    if (!caller.reaches(branch.id)) continue;
    const QString address = caller.data->branchAddresses.value(branch.id);
    items.push_back({{"id", branch.id.toStdString()},
                     {"slug", branch.slug.toStdString()},
                     {"name", branch.name.toStdString()},
                     {"address", table_service_json::nullableText(address)}});
  }
  return HttpReply::json({{"items", items}});
}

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
  if (table.name.isEmpty() || table.name.size() > 60)
    return TableServiceAccess::invalid(
        QStringLiteral("invalid_name"),
        QStringLiteral("A table needs a name of 1 to 60 characters."));
  if (body.contains("capacity") && !body["capacity"].is_null()) {
    const auto capacity = wholeNumber(body, "capacity");
    if (!capacity || *capacity < 1 || *capacity > 99)
      return TableServiceAccess::invalid(
          QStringLiteral("invalid_capacity"),
          QStringLiteral("The capacity is a whole number, 1 to 99."));
    table.capacity = int(*capacity);
  }
  if (body.contains("is_active")) {
    if (!body["is_active"].is_boolean())
      return TableServiceAccess::invalid(QStringLiteral("invalid_request"),
                                         QStringLiteral("\"is_active\" must be true or false."));
    table.active = body["is_active"].get<bool>();
  }
  for (const TableRecord &other : caller.data->tables) {
    if (other.branchId == branchId && other.name.compare(table.name, Qt::CaseInsensitive) == 0)
      return TableServiceAccess::conflict(QStringLiteral("table_name_taken"),
                                          QStringLiteral("The branch has a table of that name."));
  }
  table.id = caller.data->newId("t");
  table.qrCode = QString::fromLatin1(SessionRegistry::randomToken().left(16));
  caller.data->tables.push_back(table);
  m_access.recordAudit(caller, context, QStringLiteral("table.created"), branchId, table.id,
                       std::nullopt,
                       Json{{"name", table.name.toStdString()},
                            {"area", table.area.toStdString()},
                            {"capacity", table.capacity ? Json(*table.capacity) : Json(nullptr)},
                            {"is_active", table.active}});
  m_access.emitEvent(caller, QStringLiteral("table.updated"), branchId,
                     {{"table_id", table.id.toStdString()}});
  return HttpReply::json(table_service_json::table(table, nullptr), 201);
}
