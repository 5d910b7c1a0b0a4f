#include "table_service_json.h"

#include "bill_arithmetic.h"
#include "tenant_store.h"

namespace {
std::string s(const QString &text) {
  return text.toStdString();
}
}  // namespace

QString table_service_json::time(const QDateTime &time) {
  return TenantStore::isoTime(time);
}

Json table_service_json::nullableText(const QString &text) {
  return text.isEmpty() ? Json(nullptr) : Json(s(text));
}

Json table_service_json::texts(const QStringList &list) {
  Json array = Json::array();
  for (const QString &text : list) array.push_back(s(text));
  return array;
}

Json table_service_json::table(const TableRecord &table, const TableSession *openSession) {
  Json summary = nullptr;
  if (openSession) {
    const BillFigures figures = bill_arithmetic::figuresOf(*openSession);
    summary = {{"id", s(openSession->id)},
               {"total", figures.total},
               {"item_count", figures.itemCount},
               {"opened_at", s(time(openSession->openedAt))}};
  }
  return {{"id", s(table.id)},
          {"branch_id", s(table.branchId)},
          {"name", s(table.name)},
          {"area", s(table.area)},
          {"is_active", table.active},
          {"qr_code", s(table.qrCode)},
          {"capacity", table.capacity ? Json(*table.capacity) : Json(nullptr)},
          {"session", summary}};
}

Json table_service_json::category(const CategoryRecord &category) {
  return {{"id", s(category.id)},           {"name", s(category.name)},
          {"icon", s(category.icon)},       {"sort", category.sort},
          {"image_url", nullptr},           {"is_active", category.active},
          {"station", s(category.station)}, {"translations", category.translations}};
}

Json table_service_json::product(const ProductRecord &product, const CategoryRecord *category,
                                 const QString &branchId) {
  const QString station = !product.station.isEmpty()
                              ? product.station
                              : (category ? category->station : QStringLiteral("kitchen"));
  Json object = {{"id", s(product.id)},
                 {"category_id", s(product.categoryId)},
                 {"name", s(product.name)},
                 {"description", s(product.description)},
                 {"price", product.price},
                 {"is_active", product.active},
                 {"allergens", texts(product.allergens)},
                 {"image_url", nullptr},
                 {"station", s(station)},
                 {"translations", product.translations}};
  if (!branchId.isEmpty()) {
    const BranchOffer offer = product.offers.value(branchId);
    object["effective_price"] = offer.priceOverride.value_or(product.price);
    object["price_override"] = offer.priceOverride ? Json(*offer.priceOverride) : Json(nullptr);
    object["is_available"] = offer.available;
  }
  return object;
}

Json table_service_json::bill(const TableSession &session) {
  const BillFigures figures = bill_arithmetic::figuresOf(session);
  Json items = Json::array();
  for (const OrderLine &line : session.lines) {
    items.push_back({{"id", s(line.id)},
                     {"order_id", s(line.orderId)},
                     {"product_id", s(line.productId)},
                     {"product_name", s(line.productName)},
                     {"unit_price", line.unitPrice},
                     {"quantity", line.quantity},
                     {"note", s(line.note)},
                     {"status", line.cancelled ? "cancelled" : "active"},
                     {"waiter_id", s(line.waiterId)},
                     {"created_at", s(time(line.createdAt))},
                     {"cancel_reason", nullableText(line.cancelReason)},
                     {"prep_status", s(line.prepStatus)},
                     {"station", s(line.station)}});
  }
  Json payments = Json::array();
  for (const PaymentRecord &payment : session.payments) {
    Json object = {{"id", s(payment.id)},
                   {"method", s(payment.method)},
                   {"amount", payment.amount},
                   {"reversal_of", nullableText(payment.reversalOf)}};
    if (payment.customer)
      object["customer"] = {{"name", s(payment.customer->name)},
                            {"phone", s(payment.customer->phone)},
                            {"note", s(payment.customer->note)}};
    payments.push_back(object);
  }
  Json adjustments = Json::array();
  for (const AdjustmentRecord &adjustment : session.adjustments) {
    adjustments.push_back({{"id", s(adjustment.id)},
                           {"kind", s(adjustment.kind)},
                           {"amount", figures.adjustmentAmounts.value(adjustment.id)},
                           {"item_id", nullableText(adjustment.itemId)},
                           {"value_type", nullableText(adjustment.valueType)},
                           {"value", adjustment.value},
                           {"reason", s(adjustment.reason)},
                           {"note", s(adjustment.note)}});
  }
  return {{"id", s(session.id)},
          {"branch_id", s(session.branchId)},
          {"table_id", s(session.tableId)},
          {"table_name", s(session.tableName)},
          {"status", s(session.status)},
          {"total", figures.total},
          {"opened_at", s(time(session.openedAt))},
          {"closed_at", session.closedAt.isValid() ? Json(s(time(session.closedAt))) : Json()},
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

Json table_service_json::settings(const BusinessRules &rules) {
  const BillRules &bills = rules.bills;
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

Json table_service_json::receivable(const ReceivableRecord &receivable) {
  Json collections = Json::array();
  for (const CollectionRecord &collection : receivable.collections)
    collections.push_back({{"method", s(collection.method)},
                           {"amount", collection.amount},
                           {"collected_at", s(time(collection.at))}});
  return {
      {"id", s(receivable.id)},
      {"branch_id", s(receivable.branchId)},
      {"session_id", s(receivable.sessionId)},
      {"customer_name", s(receivable.customer.name)},
      {"customer_phone", s(receivable.customer.phone)},
      {"note", s(receivable.customer.note)},
      {"table_name", s(receivable.tableName)},
      {"amount", receivable.amount},
      {"outstanding", receivable.outstanding()},
      {"status", s(receivable.status)},
      {"created_at", s(time(receivable.createdAt))},
      {"settled_at", receivable.settledAt.isValid() ? Json(s(time(receivable.settledAt))) : Json()},
      {"collections", collections}};
}
