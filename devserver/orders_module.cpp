/*
 * Places orders on a table and keeps a resend of the same request from ordering twice.
 * requestArrived and requestFinished count the running requests per key in m_inFlight, while
 * placeOrder handles the order itself. It works in a fixed sequence: access, idempotency key,
 * state of the table, then the items, and it stores the order only when all of these have passed.
 * The key goes into placedOrders together with the order, so a later request with it is answered
 * from there.
 */
#include "orders_module.h"

#include "path_pattern.h"
#include "table_service_json.h"

namespace {
const BodyShape kLineShape = {
    {"product_id", JsonKind::Text}, {"quantity", JsonKind::Number}, {"note", JsonKind::Text}};
}  // namespace

void OrdersModule::addRoutes(RouteTable &routes) {
  routes.add(
      "POST", QStringLiteral("/tables/{id}/orders"), RouteTable::Access::SignedIn,
      [this](const RouteContext &c) { return placeOrder(c); },
      BodyShape{{"idempotency_key", JsonKind::Text}, {"items", JsonKind::List}});
}

QString OrdersModule::flightKeyOf(const HttpRequest &request) const {
  // This runs outside the route handler, so method, path and sign-in are checked again here;
  // requests that fail get an empty key and are not counted.
  if (request.method != "POST" ||
      !pathMatches(QStringLiteral("/tables/*/orders"), apiPathOf(request.path)))
    return {};
  Principal principal;
  if (m_sessions.checkAccess(request.bearerToken(), &principal) !=
      SessionRegistry::AccessCheck::Valid)
    return {};
  const QString key = jsonText(request.jsonObject(), "idempotency_key");
  // The tenant id keeps equal keys of two tenants apart: key "k1" of tenant "t1" becomes "t1\nk1".
  return key.isEmpty() ? QString() : principal.tenantId + u'\n' + key;
}

void OrdersModule::requestArrived(const HttpRequest &request) {
  const QString key = flightKeyOf(request);
  if (!key.isEmpty()) ++m_inFlight[key];
}

void OrdersModule::requestFinished(const HttpRequest &request) {
  const QString key = flightKeyOf(request);
  // After reset the map is empty though requests may still be running; the test keeps operator[]
  // from adding an entry for them.
  if (key.isEmpty() || !m_inFlight.contains(key)) return;
  // With two requests the count goes 2, 1, 0 and the entry is dropped at 0, so finished keys take
  // no room.
  if (--m_inFlight[key] <= 0) m_inFlight.remove(key);
}

HttpReply OrdersModule::placeOrder(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  TenantTables &data = *caller.data;
  TableRecord *table = data.table(context.request.params.value(QStringLiteral("id")));
  if (!table)
    return TableServiceAccess::notFound(QStringLiteral("table_not_found"),
                                        QStringLiteral("No such table."));
  if (auto refusal = TableServiceAccess::requireBranch(caller, table->branchId)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("floor")}))
    return *refusal;

  const Json body = context.request.jsonObject();
  const QString key = jsonText(body, "idempotency_key").trimmed();
  if (key.isEmpty() || key.size() > 100)
    return TableServiceAccess::invalid(QStringLiteral("idempotency_key_required"),
                                       QStringLiteral("An order needs an \"idempotency_key\"."));
  // The lookup comes before the checks of table state and items, so a resend is still answered
  // after the table went out of use or a product sold out.
  if (auto seen = data.placedOrders.find(key); seen != data.placedOrders.end()) {
    // Only who may see the first order's table hears anything about the key.
    const TableRecord *first = data.table(seen->tableId);
    if (auto refusal =
            TableServiceAccess::requireBranch(caller, first ? first->branchId : QString()))
      return *refusal;
    // User and table must both match. The items are not compared: the same key with other items
    // gets the first order's answer.
    if (seen->userId != caller.user->id || seen->tableId != table->id)
      return TableServiceAccess::invalid(
          QStringLiteral("idempotency_key_reused"),
          QStringLiteral("This key was used for another order; send a new one."));
    // The same order again: nothing is placed; the bill is sent as it stands now.
    const TableSession *session = data.session(seen->sessionId);
    return HttpReply::json({{"order_id", seen->orderId.toStdString()},
                            {"replayed", true},
                            {"session", table_service_json::bill(*session)}},
                           seen->status);
  }
  // This request is counted itself, so 1 is normal and 2 means that another one with the key is
  // running.
  if (m_inFlight.value(caller.tenant->id + u'\n' + key) > 1)
    return TableServiceAccess::conflict(QStringLiteral("request_in_progress"),
                                        QStringLiteral("An order with this key is being placed."));
  if (!table->active)
    return TableServiceAccess::conflict(QStringLiteral("table_inactive"),
                                        QStringLiteral("The table is not in use."));

  const Json items = body.value("items", Json());
  if (!items.is_array() || items.empty())
    return TableServiceAccess::invalid(QStringLiteral("empty_order"),
                                       QStringLiteral("An order needs at least one item."));
  if (items.size() > std::size_t(kMaxLines))
    return TableServiceAccess::invalid(QStringLiteral("too_many_items"),
                                       QStringLiteral("An order has at most 100 lines."),
                                       {{"max", kMaxLines}});
  // Every line is checked for shape before any product is looked up; an error in the third is
  // reported under "items[2].".
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (auto refusal = checkBodyShape(items[i], kLineShape, "items[" + std::to_string(i) + "]."))
      return *refusal;
  }
  const QDateTime now = QDateTime::currentDateTimeUtc();
  std::vector<OrderLine> lines;
  Json unavailable = Json::array();
  for (const Json &item : items) {
    const ProductRecord *product = data.product(jsonText(item, "product_id"));
    if (!product)
      return TableServiceAccess::invalid(
          QStringLiteral("product_not_found"),
          QStringLiteral("An item names no product of the menu."),
          {{"product_id", jsonText(item, "product_id").toStdString()}});
    const auto quantity = wholeNumber(item, "quantity");
    if (!quantity || *quantity < 1 || *quantity > kMaxQuantity)
      return TableServiceAccess::invalid(QStringLiteral("invalid_quantity"),
                                         QStringLiteral("A quantity is a whole number, 1 to 99."),
                                         {{"product_id", product->id.toStdString()}});
    const BranchOffer offer = product->offers.value(table->branchId);
    // Sold-out products are collected rather than refused at once, so that the reply names all of
    // them; an unknown product or a bad quantity further on still ends the request first.
    if (!product->active || !offer.available) {
      unavailable.push_back(product->id.toStdString());
      continue;
    }
    const CategoryRecord *category = data.category(product->categoryId);
    OrderLine line;
    line.productId = product->id;
    line.productName = product->name;
    line.categoryName = category ? category->name : QString();
    // The product's own station wins, then that of its category; "kitchen" is for a product whose
    // category is not found.
    line.station = !product->station.isEmpty()
                       ? product->station
                       : (category ? category->station : QStringLiteral("kitchen"));
    // An override of 0 counts as a price: only a missing one falls back to the product's.
    line.unitPrice = offer.priceOverride.value_or(product->price);
    line.quantity = int(*quantity);
    line.note = trimmedText(item, "note").left(200);
    line.waiterId = caller.user->id;
    line.createdAt = now;
    lines.push_back(line);
  }
  if (!unavailable.empty())
    return TableServiceAccess::conflict(
        QStringLiteral("product_unavailable"),
        QStringLiteral("Some products are sold out at this branch."),
        {{"product_ids", unavailable}});

  // A bill is opened only now, so a refused order leaves no empty one behind.
  TableSession *session = data.openSessionOf(table->id);
  if (!session) {
    TableSession opened;
    opened.id = data.newId("s");
    opened.branchId = table->branchId;
    opened.tableId = table->id;
    opened.tableName = table->name;
    opened.area = table->area;
    opened.openedAt = now;
    opened.openedBy = caller.user->id;
    opened.servicePct = data.rules.bills.servicePct;
    data.sessions.push_back(opened);
    // The pointer must lead to the stored copy, as the lines are added through it and the local
    // one ends with this block.
    session = &data.sessions.back();
  }
  const QString orderId = data.newId("o");
  session->orders.push_back({orderId, caller.user->id, now});
  for (OrderLine &line : lines) {
    line.id = data.newId("oi");
    line.orderId = orderId;
    session->lines.push_back(line);
  }
  // The status is kept so that a replay answers 201 as the first request did.
  data.placedOrders.insert(key, {orderId, session->id, 201, caller.user->id, table->id});
  // A replayed key returned above, so each order is logged once however often it is sent.
  m_access.recordAudit(caller, context, QStringLiteral("order.created"), table->branchId, orderId,
                       std::nullopt,
                       Json{{"table_id", table->id.toStdString()},
                            {"session_id", session->id.toStdString()},
                            {"items", lines.size()}});
  m_access.emitEvent(caller, QStringLiteral("order.created"), table->branchId,
                     {{"table_id", table->id.toStdString()},
                      {"session_id", session->id.toStdString()},
                      {"order_id", orderId.toStdString()}});
  return HttpReply::json({{"order_id", orderId.toStdString()},
                          {"replayed", false},
                          {"session", table_service_json::bill(*session)}},
                         201);
}
