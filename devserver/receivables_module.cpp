/*
 * Lists what is owed to a branch and records payments against it. Both handlers resolve the caller
 * and check branch and permission before they look at the status, method or amount that was sent.
 * A payment is added to the receivable's collections, and the one that brings outstanding() to
 * zero also changes the status from open to settled.
 */
#include "receivables_module.h"

#include "table_service_json.h"

void ReceivablesModule::addRoutes(RouteTable &routes) {
  routes.add("GET", QStringLiteral("/branches/{id}/receivables"), RouteTable::Access::SignedIn,
             [this](const RouteContext &c) { return list(c); });
  routes.add(
      "POST", QStringLiteral("/receivables/{id}/collect"), RouteTable::Access::SignedIn,
      [this](const RouteContext &c) { return collect(c); },
      BodyShape{{"method", JsonKind::Text}, {"amount", JsonKind::Number}});
}

HttpReply ReceivablesModule::list(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  const QString branchId = context.request.params.value(QStringLiteral("id"));
  if (auto refusal = TableServiceAccess::requireBranch(caller, branchId)) return *refusal;
  if (auto refusal = TableServiceAccess::require(
          caller,
          {QStringLiteral("bills.close"), QStringLiteral("history"), QStringLiteral("reports")}))
    return *refusal;
  QString status = context.request.query.queryItemValue(QStringLiteral("status"));
  if (status.isEmpty()) status = QStringLiteral("open");
  // Cancelled receivables cannot be asked for, in line with collect, which answers as if they did
  // not exist.
  if (status != QLatin1String("open") && status != QLatin1String("settled"))
    return TableServiceAccess::invalid(QStringLiteral("invalid_status"),
                                       QStringLiteral("The status is open or settled."));
  Json items = Json::array();
  for (const ReceivableRecord &receivable : caller.data->receivables) {
    if (receivable.branchId == branchId && receivable.status == status)
      items.push_back(table_service_json::receivable(receivable));
  }
  return HttpReply::json({{"items", items}});
}

HttpReply ReceivablesModule::collect(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  ReceivableRecord *receivable =
      caller.data->receivable(context.request.params.value(QStringLiteral("id")));
  if (!receivable || receivable->status == QLatin1String("cancelled"))
    return TableServiceAccess::notFound(QStringLiteral("receivable_not_found"),
                                        QStringLiteral("No such receivable."));
  // The path names only the receivable, so its branch is taken from the record, which must be
  // found first.
  if (auto refusal = TableServiceAccess::requireBranch(caller, receivable->branchId))
    return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("bills.close")}))
    return *refusal;
  // This comes after the access checks, so a caller without rights is not told that the debt is
  // settled.
  if (receivable->status == QLatin1String("settled"))
    return TableServiceAccess::conflict(QStringLiteral("receivable_settled"),
                                        QStringLiteral("Nothing is owed any more."));
  const Json body = context.request.jsonObject();
  const QString method = jsonText(body, "method");
  // The comparison is exact: "cash" passes, "Cash" is refused.
  if (!QStringList{QStringLiteral("cash"), QStringLiteral("card"), QStringLiteral("meal_voucher")}
           .contains(method))
    return TableServiceAccess::invalid(QStringLiteral("invalid_method"),
                                       QStringLiteral("Collect by cash, card or meal_voucher."));
  const auto amount = wholeNumber(body, "amount");
  if (!amount || *amount < 1)
    return TableServiceAccess::invalid(
        QStringLiteral("invalid_amount"),
        QStringLiteral("The amount is a whole number of at least 1."));
  const qint64 outstanding = receivable->outstanding();
  // The upper bound keeps the debt from going below zero, where the test for zero further down
  // would miss it. Of 500 owed, 501 is refused, 500 settles it, and 200 leaves 300 open.
  if (*amount > outstanding)
    return TableServiceAccess::invalid(QStringLiteral("amount_exceeds_outstanding"),
                                       QStringLiteral("More than is owed."),
                                       {{"outstanding", outstanding}});
  // One time serves both the collection and settledAt, so the last payment and the settlement
  // carry the same moment.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  receivable->collections.push_back({method, *amount, now});
  // Asked again, because the value read above dates from before this collection.
  if (receivable->outstanding() == 0) {
    receivable->status = QStringLiteral("settled");
    receivable->settledAt = now;
  }
  return HttpReply::json(table_service_json::receivable(*receivable));
}
