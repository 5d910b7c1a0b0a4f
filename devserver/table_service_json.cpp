/*
 * Builds the JSON that represents the table service's records, reading them without changing them.
 * Sums that depend on a session's contents are not kept here: the table and bill views both ask
 * bill_arithmetic::figuresOf at the moment of the call, so one unchanged session shows the same
 * total in both. Timestamps pass through one formatter and text lists through one helper, which
 * keeps their shape alike across the objects. An unset value goes out as null where a reader must
 * tell it from a real one; the customer of a payment and the branch terms of a product are left
 * out instead.
 */
#include "table_service_json.h"

#include "bill_arithmetic.h"
#include "tenant_store.h"

// Shifts to UTC first, so 2030-05-01T12:00:00+03:00 becomes 2030-05-01T09:00:00.000Z. An invalid
// time would come out as an empty text, which is why closed_at and settled_at test isValid()
// before calling this.
QString table_service_json::time(const QDateTime &time) {
  return TenantStore::isoTime(time);
}

// The records use an empty text for "none"; here it becomes null, so a reader need not treat "" as
// a special case.
Json table_service_json::nullableText(const QString &text) {
  return text.isEmpty() ? Json(nullptr) : Json(stdString(text));
}

// Starting from Json::array() makes an empty list come out as []; a default Json would stay null
// when nothing is pushed.
Json table_service_json::texts(const QStringList &list) {
  Json array = Json::array();
  for (const QString &text : list) array.push_back(stdString(text));
  return array;
}

// Without an open session the "session" key stays present and holds null. The session is only read
// during the call, so the caller keeps ownership.
Json table_service_json::table(const TableRecord &table, const TableSession *openSession) {
  Json summary = nullptr;
  if (openSession) {
    const BillFigures figures = bill_arithmetic::figuresOf(*openSession);
    summary = {{"id", stdString(openSession->id)},
               {"total", figures.total},
               {"item_count", figures.itemCount},
               {"opened_at", stdString(time(openSession->openedAt))}};
  }
  // A capacity of 0 goes out as 0, because the test is on whether the optional is set and not on
  // its value.
  return {{"id", stdString(table.id)},
          {"branch_id", stdString(table.branchId)},
          {"name", stdString(table.name)},
          {"area", stdString(table.area)},
          {"is_active", table.active},
          {"qr_code", stdString(table.qrCode)},
          {"capacity", table.capacity ? Json(*table.capacity) : Json(nullptr)},
          {"session", summary}};
}

// An empty icon stays an empty text, while an empty image_url becomes null. The station sent here
// is also what product() falls back on.
Json table_service_json::category(const CategoryRecord &category) {
  return {{"id", stdString(category.id)},
          {"name", stdString(category.name)},
          {"icon", stdString(category.icon)},
          {"sort", category.sort},
          {"image_url", category.imageUrl.isEmpty() ? Json(nullptr) : toJson(category.imageUrl)},
          {"is_active", category.active},
          {"station", stdString(category.station)},
          {"translations", category.translations}};
}

// The category may be null; it serves only to find a station. An empty branch id leaves out the
// three branch keys, so their absence tells a catalogue view from a branch view.
Json table_service_json::product(const ProductRecord &product, const CategoryRecord *category,
                                 const QString &branchId) {
  // The product's own station wins, then the category's, then "kitchen". A product without one in
  // a category set to "bar" goes out as "bar", so moving the category to another station moves
  // such products with it.
  const QString station = !product.station.isEmpty()
                              ? product.station
                              : (category ? category->station : QStringLiteral("kitchen"));
  Json object = {
      {"id", stdString(product.id)},
      {"category_id", stdString(product.categoryId)},
      {"name", stdString(product.name)},
      {"description", stdString(product.description)},
      {"price", product.price},
      {"is_active", product.active},
      {"allergens", texts(product.allergens)},
      {"image_url", product.imageUrl.isEmpty() ? Json(nullptr) : toJson(product.imageUrl)},
      {"station", stdString(station)},
      {"translations", product.translations}};
  if (!branchId.isEmpty()) {
    // value() gives a default BranchOffer when the product lists nothing for this branch, and adds
    // no entry to the product. Such a branch has no override and sells at the catalogue price.
    const BranchOffer offer = product.offers.value(branchId);
    // With a price of 1200 and an override of 1000 this gives 1000. An override of 0 counts as a
    // price too, since only an unset one falls back. "price" keeps the catalogue amount in either
    // case.
    object["effective_price"] = offer.priceOverride.value_or(product.price);
    object["price_override"] = offer.priceOverride ? Json(*offer.priceOverride) : Json(nullptr);
    object["is_available"] = offer.available;
  }
  return object;
}

// The figures are worked out once and used for both the totals and the adjustments below, so the
// parts of one answer belong to the same calculation.
Json table_service_json::bill(const TableSession &session) {
  const BillFigures figures = bill_arithmetic::figuresOf(session);
  Json items = Json::array();
  for (const OrderLine &line : session.lines) {
    // Cancelled lines stay in the list and are told apart by "status", so a reader that adds up
    // the items itself must look at that key.
    items.push_back({{"id", stdString(line.id)},
                     {"order_id", stdString(line.orderId)},
                     {"product_id", stdString(line.productId)},
                     {"product_name", stdString(line.productName)},
                     {"unit_price", line.unitPrice},
                     {"quantity", line.quantity},
                     {"note", stdString(line.note)},
                     {"status", line.cancelled ? "cancelled" : "active"},
                     {"waiter_id", stdString(line.waiterId)},
                     {"created_at", stdString(time(line.createdAt))},
                     {"cancel_reason", nullableText(line.cancelReason)},
                     {"prep_status", stdString(line.prepStatus)},
                     {"station", stdString(line.station)}});
  }
  Json payments = Json::array();
  for (const PaymentRecord &payment : session.payments) {
    Json object = {{"id", stdString(payment.id)},
                   {"method", stdString(payment.method)},
                   {"amount", payment.amount},
                   {"reversal_of", nullableText(payment.reversalOf)}};
    // Unlike reversal_of, which turns null when empty, the customer key is missing altogether when
    // the payment has none.
    if (payment.customer)
      object["customer"] = {{"name", stdString(payment.customer->name)},
                            {"phone", stdString(payment.customer->phone)},
                            {"note", stdString(payment.customer->note)}};
    payments.push_back(object);
  }
  Json adjustments = Json::array();
  for (const AdjustmentRecord &adjustment : session.adjustments) {
    // "amount" is the calculated effect, looked up by the adjustment's id, while "value" is the
    // stored input. An id the figures do not hold gives zero.
    adjustments.push_back({{"id", stdString(adjustment.id)},
                           {"kind", stdString(adjustment.kind)},
                           {"amount", figures.adjustmentAmounts.value(adjustment.id)},
                           {"item_id", nullableText(adjustment.itemId)},
                           {"value_type", nullableText(adjustment.valueType)},
                           {"value", adjustment.value},
                           {"reason", stdString(adjustment.reason)},
                           {"note", stdString(adjustment.note)}});
  }
  // The total, subtotal, comp, discount and service charge amounts are calculated; writeoff, tip,
  // change and the service percentage are read from the session as stored. An open session without
  // a closing time gets null for closed_at.
  return {
      {"id", stdString(session.id)},
      {"branch_id", stdString(session.branchId)},
      {"table_id", stdString(session.tableId)},
      {"table_name", stdString(session.tableName)},
      {"status", stdString(session.status)},
      {"total", figures.total},
      {"opened_at", stdString(time(session.openedAt))},
      {"closed_at", session.closedAt.isValid() ? Json(stdString(time(session.closedAt))) : Json()},
      {"items", items},
      {"payments", payments},
      {"guest_count", nullptr},
      {"subtotal", figures.subtotal},
      {"comp_total", figures.compTotal},
      {"discount_total", figures.discountTotal},
      {"service_charge", figures.serviceCharge},
      {"service_charge_pct", session.servicePct},
      {"service_charge_waived", session.serviceWaived},
      {"writeoff", session.writeoff},
      {"tip", session.tip},
      {"change", session.change},
      {"adjustments", adjustments}};
}

// Uses the same nesting and keys that TableServiceStore::rulesFrom reads, so this output can be
// read back into equal rules. A key renamed on one side must be renamed on the other.
Json table_service_json::settings(const BusinessRules &rules) {
  const BillRules &bills = rules.bills;
  // The doubled braces around the single "manager" pair matter: with one pair of braces the JSON
  // library would build the list ["manager", [...]] and not an object.
  return {
      {"payments",
       {{"enabled_methods", texts(rules.enabledMethods)}, {"split_enabled", rules.splitEnabled}}},
      {"delegation", {{"manager", texts(rules.managerDelegation)}}},
      {"bills",
       {{"discounts_enabled", bills.discountsEnabled},
        {"comps_enabled", bills.compsEnabled},
        {"writeoffs_enabled", bills.writeoffsEnabled},
        {"tips_enabled", bills.tipsEnabled},
        {"service_charge_pct", bills.servicePct},
        {"manager_max_discount_pct", bills.managerMaxDiscountPct},
        {"max_writeoff", bills.maxWriteoff},
        {"auto_writeoff_up_to", bills.autoWriteoffUpTo},
        {"reasons", texts(bills.reasons)}}}};
}

// "outstanding" is derived from the collections at each call, while "status" is the stored text:
// an amount of 5000 with collections of 2000 and 1500 shows 1500 outstanding.
Json table_service_json::receivable(const ReceivableRecord &receivable) {
  Json collections = Json::array();
  for (const CollectionRecord &collection : receivable.collections)
    collections.push_back({{"method", stdString(collection.method)},
                           {"amount", collection.amount},
                           {"collected_at", stdString(time(collection.at))}});
  return {{"id", stdString(receivable.id)},
          {"branch_id", stdString(receivable.branchId)},
          {"session_id", stdString(receivable.sessionId)},
          {"customer_name", stdString(receivable.customer.name)},
          {"customer_phone", stdString(receivable.customer.phone)},
          {"note", stdString(receivable.customer.note)},
          {"table_name", stdString(receivable.tableName)},
          {"amount", receivable.amount},
          {"outstanding", receivable.outstanding()},
          {"status", stdString(receivable.status)},
          {"created_at", stdString(time(receivable.createdAt))},
          {"settled_at",
           receivable.settledAt.isValid() ? Json(stdString(time(receivable.settledAt))) : Json()},
          {"collections", collections}};
}
