/*
 * Shows a branch's kitchen its open work and moves order lines between preparation states. The
 * board is computed afresh from the caller's sessions on each request, so nothing has to be kept
 * in step with it. A move runs in two phases: every listed line is looked up and checked, and only
 * then are the lines changed in place and one event per branch sent. Both handlers resolve the
 * caller first, because the sessions are reached through it.
 */
#include "kitchen_module.h"

#include "table_service_json.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {
// Gives an empty name when the tenant has no user with that id.
QString userName(const Caller &caller, const QString &userId) {
  for (const User &user : caller.tenant->users)
    if (user.id == userId) return user.name;
  return {};
}
}  // namespace

// The order matters: mayMove() compares positions in this list, so a new state has to be put where
// it falls in the workflow.
const QStringList &KitchenModule::prepStates() {
  static const QStringList states = {QStringLiteral("queued"), QStringLiteral("preparing"),
                                     QStringLiteral("ready"), QStringLiteral("served")};
  return states;
}

// `to` must be one of prepStates(), which markPrep() checks beforehand. An unknown text has index
// -1, which from queued (0) would pass as one step back.
bool KitchenModule::mayMove(const TableSession &session, const OrderLine &line, const QString &to) {
  if (line.prepStatus == to) return true;  // a repeated move changes nothing
  const bool served = to == QLatin1String("served");
  // A paid or voided bill's lines are only handed out: what was ready, or an acknowledged
  // cancellation.
  if (session.status != QLatin1String("open"))
    return served && (line.cancelled || line.prepStatus == QLatin1String("ready"));
  // On an open bill a cancelled line can go to served from any state, even from queued, as that
  // only acknowledges the cancellation.
  if (line.cancelled) return served;
  // From ready (2), served (3) is forward and preparing (1) is one step back, so both pass; queued
  // (0) would be two steps back and fails.
  const qsizetype from = prepStates().indexOf(line.prepStatus);
  const qsizetype next = prepStates().indexOf(to);
  // Served is the last state, so without this line the undo rule below would let a served line go
  // back to ready.
  if (line.prepStatus == QLatin1String("served")) return false;
  // Forward by any number of steps (all ready, served from the board), back by one (undo).
  return next > from || next == from - 1;
}

void KitchenModule::addRoutes(RouteTable &routes) {
  routes.add("GET", QStringLiteral("/branches/{id}/kitchen"), RouteTable::Access::SignedIn,
             [this](const RouteContext &c) { return board(c); });
  routes.add(
      "POST", QStringLiteral("/order-items/prep"), RouteTable::Access::SignedIn,
      [this](const RouteContext &c) { return markPrep(c); },
      BodyShape{{"item_ids", JsonKind::List}, {"status", JsonKind::Text}});
}

HttpReply KitchenModule::board(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  const QString branchId = context.request.params.value(QStringLiteral("id"));
  if (auto refusal = TableServiceAccess::requireBranch(caller, branchId)) return *refusal;
  if (auto refusal =
          TableServiceAccess::require(caller, {QStringLiteral("kitchen"), QStringLiteral("floor")}))
    return *refusal;
  const QUrlQuery &query = context.request.query;
  // Leaving the parameter out shows all stations. "?station=" with nothing after it counts as
  // given and is refused, since an empty text is not one of the three names.
  const bool byStation = query.hasQueryItem(QStringLiteral("station"));
  const QString station = query.queryItemValue(QStringLiteral("station"));
  if (byStation &&
      !QStringList{QStringLiteral("kitchen"), QStringLiteral("bar"), QStringLiteral("none")}
           .contains(station))
    return TableServiceAccess::invalid(QStringLiteral("invalid_station"),
                                       QStringLiteral("The station is kitchen, bar or none."));

  struct Ticket {
    QDateTime createdAt;
    Json json;
  };
  // The time is kept beside the JSON so that the sort compares QDateTime values and not formatted
  // text.
  std::vector<Ticket> tickets;
  for (const TableSession &session : caller.data->sessions) {
    if (session.branchId != branchId) continue;
    // One pass over the lines: most bills, the closed ones above all, have nothing left on the
    // board.
    QHash<QString, Json> itemsByOrder;
    for (const OrderLine &line : session.lines) {
      // This also drops a cancelled line once it is marked served.
      if (line.prepStatus == QLatin1String("served")) continue;
      if (byStation && line.station != station) continue;
      // An order gets its entry with its first line that passes the filters, so an order with
      // nothing to show has no entry and is skipped below.
      auto items = itemsByOrder.find(line.orderId);
      if (items == itemsByOrder.end()) items = itemsByOrder.insert(line.orderId, Json::array());
      items->push_back({{"id", stdString(line.id)},
                        {"product_name", stdString(line.productName)},
                        {"quantity", line.quantity},
                        {"note", stdString(line.note)},
                        {"station", stdString(line.station)},
                        {"prep_status", stdString(line.prepStatus)},
                        {"status", line.cancelled ? "cancelled" : "active"},
                        {"cancel_reason", table_service_json::nullableText(line.cancelReason)}});
    }
    if (itemsByOrder.isEmpty()) continue;
    // Walking the orders and not the hash keeps a session's tickets in the order of its list, as
    // QHash has no fixed order.
    for (const OrderRecord &order : session.orders) {
      // A cancelled line stays until the kitchen acknowledges it by marking it served.
      const auto items = itemsByOrder.find(order.id);
      if (items == itemsByOrder.end()) continue;
      tickets.push_back({order.createdAt,
                         {{"order_id", stdString(order.id)},
                          {"session_id", stdString(session.id)},
                          {"table_id", stdString(session.tableId)},
                          {"table_name", stdString(session.tableName)},
                          {"waiter_name", stdString(userName(caller, order.waiterId))},
                          {"note", ""},
                          {"created_at", stdString(table_service_json::time(order.createdAt))},
                          {"items", std::move(*items)}}});
    }
  }
  // Stable, so tickets with the same time keep the order of the sessions and of the orders within
  // them, and the board does not shuffle between requests.
  std::stable_sort(tickets.begin(), tickets.end(),
                   [](const Ticket &a, const Ticket &b) { return a.createdAt < b.createdAt; });
  Json items = Json::array();
  for (Ticket &ticket : tickets) items.push_back(std::move(ticket.json));
  return HttpReply::json({{"items", items}});
}

HttpReply KitchenModule::markPrep(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  if (auto refusal =
          TableServiceAccess::require(caller, {QStringLiteral("kitchen"), QStringLiteral("floor")}))
    return *refusal;
  const Json body = context.request.jsonObject();
  const QString status = jsonText(body, "status");
  if (!prepStates().contains(status))
    return TableServiceAccess::invalid(
        QStringLiteral("invalid_status"),
        QStringLiteral("The status is queued, preparing, ready or served."));
  // A missing member becomes null here and so fails the list check like any wrong type. value()
  // needs an object, which jsonObject() guarantees.
  const Json ids = body.value("item_ids", Json());
  if (!ids.is_array() || ids.empty())
    return TableServiceAccess::invalid(QStringLiteral("invalid_request"),
                                       QStringLiteral("\"item_ids\" must be a list of line ids."));
  // Every line is checked before any moves, so a bad id moves nothing.
  std::vector<std::pair<TableSession *, OrderLine *>> lines;
  // The pointers gathered here are used in the second phase, so nothing between the two loops may
  // add or remove sessions or lines. An id listed twice is gathered twice.
  for (const Json &id : ids) {
    OrderLine *line = nullptr;
    // An id that is not a text is answered like an unknown one.
    TableSession *session =
        id.is_string()
            ? caller.data->sessionOfLine(QString::fromStdString(id.get<std::string>()), &line)
            : nullptr;
    if (!session)
      return TableServiceAccess::notFound(QStringLiteral("item_not_found"),
                                          QStringLiteral("No such line."));
    // Checked for each line, because the ids of one request may belong to different branches.
    if (auto refusal = TableServiceAccess::requireBranch(caller, session->branchId))
      return *refusal;
    // Served is how the kitchen acknowledges a cancellation; nothing else moves one.
    if (line->cancelled && status != QLatin1String("served"))
      return TableServiceAccess::conflict(QStringLiteral("item_cancelled"),
                                          QStringLiteral("A cancelled line cannot move."),
                                          {{"item_id", stdString(line->id)}});
    // A line already in the wanted state passes, so a request sent twice succeeds, even on a
    // closed bill. The branches inside only choose which conflict to report.
    if (!mayMove(*session, *line, status)) {
      if (session->status != QLatin1String("open"))
        return TableServiceAccess::conflict(
            QStringLiteral("session_not_open"),
            QStringLiteral("The bill is closed: its lines can only be handed out."),
            {{"item_id", stdString(line->id)}, {"status", stdString(session->status)}});
      return TableServiceAccess::conflict(
          QStringLiteral("invalid_transition"),
          QStringLiteral("A line moves forward, or back one step, and a served line stays."),
          {{"item_id", stdString(line->id)},
           {"from", stdString(line->prepStatus)},
           {"to", stdString(status)}});
    }
    lines.emplace_back(session, line);
  }
  // Taken once, so all lines served by one request carry the same time.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  QHash<QString, QSet<QString>> tablesByBranch;
  QHash<QString, QSet<QString>> tableNamesByBranch;
  QHash<QString, Json> itemsByBranch;
  // The lines themselves, so a waiter's notice can name what is ready.
  QHash<QString, Json> linesByBranch;
  for (auto [session, line] : lines) {
    // A line already served keeps its first serving time when the request is repeated.
    if (line->prepStatus != status) {
      line->prepStatus = status;
      line->servedAt = status == QLatin1String("served") ? now : QDateTime();
    }
    // From here on unchanged lines count too: the event names every line of the request, not just
    // those that moved. The sets hold a table once, however many of its lines are listed.
    tablesByBranch[session->branchId].insert(session->tableId);
    tableNamesByBranch[session->branchId].insert(session->tableName);
    // The two hashes get their arrays together, so one check does for both.
    if (!itemsByBranch.contains(session->branchId)) {
      itemsByBranch[session->branchId] = Json::array();
      linesByBranch[session->branchId] = Json::array();
    }
    itemsByBranch[session->branchId].push_back(stdString(line->id));
    linesByBranch[session->branchId].push_back({{"id", stdString(line->id)},
                                                {"quantity", line->quantity},
                                                {"product_name", stdString(line->productName)}});
  }
  // Events go out only after all lines have changed. Lines from two branches make two events, each
  // with just its own tables and lines.
  for (auto it = tablesByBranch.begin(); it != tablesByBranch.end(); ++it) {
    QStringList tableIds(it->begin(), it->end());
    // QSet has no fixed order; sorting gives the same event for the same tables.
    tableIds.sort();
    const QSet<QString> &names = tableNamesByBranch[it.key()];
    QStringList tableNames(names.begin(), names.end());
    tableNames.sort();
    m_access.emitEvent(caller, QStringLiteral("order_item.prep_changed"), it.key(),
                       {{"table_ids", table_service_json::texts(tableIds)},
                        {"table_names", table_service_json::texts(tableNames)},
                        {"item_ids", itemsByBranch.value(it.key())},
                        {"items", linesByBranch.value(it.key())},
                        {"status", stdString(status)}});
  }
  // The count is of the ids sent: three ids, one of them already in that state, give 3.
  return HttpReply::json({{"updated", int(lines.size())}, {"status", stdString(status)}});
}
