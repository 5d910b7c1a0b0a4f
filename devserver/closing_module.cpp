/*
 * Closes open bills and reopens closed ones. close() has closing_rules::decide() judge the
 * request, then writes the outcome to the bill as payments, receivables and a write-off; reopen()
 * takes these back so that the bill can be closed afresh. Payments are never deleted: reopening
 * adds negative ones that point to the originals. Both handlers finish their refusals before the
 * first change to the tenant data, then record the audit entry, announce the events and answer the
 * bill.
 */
#include "closing_module.h"

#include "bill_arithmetic.h"
#include "closing_rules.h"
#include "sessions_module.h"
#include "table_service_json.h"

#include <algorithm>

void ClosingModule::addRoutes(RouteTable &routes) {
  routes.add(
      "POST", QStringLiteral("/sessions/{id}/close"), RouteTable::Access::SignedIn,
      [this](const RouteContext &c) { return close(c); },
      BodyShape{{"payments", JsonKind::List},
                {"overpay", JsonKind::Text},
                {"accept_short", JsonKind::Object}});
  routes.add(
      "POST", QStringLiteral("/sessions/{id}/reopen"), RouteTable::Access::SignedIn,
      [this](const RouteContext &c) { return reopen(c); }, BodyShape{{"reason", JsonKind::Text}});
}

HttpReply ClosingModule::close(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  TenantTables &data = *caller.data;
  TableSession *session = data.session(context.request.params.value(QStringLiteral("id")));
  // The session may be null for an unknown id, so requireOpenBill() has to run before anything
  // reads it.
  if (auto refusal = requireOpenBill(caller, session)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("bills.close")}))
    return *refusal;
  const BillFigures figures = bill_arithmetic::figuresOf(*session);
  // The decision is either a refusal or a complete outcome. Whether the caller may write off goes
  // in as a flag, so that the permission only matters where the rules ask for it.
  const closing_rules::Decision decision =
      closing_rules::decide(context.request.jsonObject(), figures.total, data.rules,
                            caller.may(QStringLiteral("bills.writeoff")));
  if (const auto *refusal = std::get_if<closing_rules::Refusal>(&decision))
    return HttpReply::error(refusal->status, refusal->code, refusal->message, refusal->details);
  const auto &outcome = std::get<closing_rules::Outcome>(decision);

  // One time serves the payments, the receivables and the bill, so they agree exactly.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  // Each payment is copied, because the outcome is constant and the id and time are filled in
  // here.
  for (PaymentRecord payment : outcome.payments) {
    payment.id = data.newId("p");
    payment.at = now;
    session->payments.push_back(payment);
    if (payment.method != QLatin1String("on_account")) continue;
    ReceivableRecord receivable;
    receivable.id = data.newId("r");
    receivable.branchId = session->branchId;
    receivable.sessionId = session->id;
    receivable.paymentId = payment.id;
    // An "on_account" payment must come with a customer: decide() has to see to that, as the value
    // is read here without a test.
    receivable.customer = *payment.customer;
    receivable.tableName = session->tableName;
    receivable.amount = payment.amount;
    receivable.createdAt = now;
    data.receivables.push_back(receivable);
  }
  // The write-off is kept twice, as an adjustment with reason and author and as the bill's own sum
  // below; reopen() has to clear both.
  if (outcome.writeoff > 0) {
    AdjustmentRecord writeoff;
    writeoff.id = data.newId("adj");
    writeoff.kind = QStringLiteral("writeoff");
    writeoff.fixedAmount = outcome.writeoff;
    writeoff.reason = outcome.writeoffReason;
    writeoff.note = outcome.writeoffNote;
    writeoff.staffId = caller.user->id;
    session->adjustments.push_back(writeoff);
  }
  session->writeoff = outcome.writeoff;
  session->tip = outcome.tip;
  session->change = outcome.change;
  // A bill with nothing on it is voided rather than closed.
  session->status = figures.subtotal == 0 ? QStringLiteral("void") : QStringLiteral("closed");
  session->closedAt = now;
  session->closedBy = caller.user->id;
  Json payments = Json::array();
  for (const PaymentRecord &payment : outcome.payments)
    payments.push_back({{"method", payment.method.toStdString()}, {"amount", payment.amount}});
  // The status is read back from the bill, so this must follow its change. The total is the one
  // computed before the write-off was added.
  m_access.recordAudit(caller, context, QStringLiteral("session.closed"), session->branchId,
                       session->id,
                       Json{{"name", session->tableName.toStdString()}, {"status", "open"}},
                       Json{{"name", session->tableName.toStdString()},
                            {"status", session->status.toStdString()},
                            {"total", figures.total},
                            {"tip", outcome.tip},
                            {"payments", payments}});
  m_access.emitEvent(
      caller, QStringLiteral("session.closed"), session->branchId,
      {{"table_id", session->tableId.toStdString()}, {"session_id", session->id.toStdString()}});
  return HttpReply::json(table_service_json::bill(*session));
}

HttpReply ClosingModule::reopen(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  TenantTables &data = *caller.data;
  TableSession *session = data.session(context.request.params.value(QStringLiteral("id")));
  if (!session)
    return TableServiceAccess::notFound(QStringLiteral("session_not_found"),
                                        QStringLiteral("No such bill."));
  if (auto refusal = TableServiceAccess::requireBranch(caller, session->branchId)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("bills.reopen")}))
    return *refusal;
  // Void bills are refused as well, so a bill that close() voided for a subtotal of 0 stays final.
  if (session->status != QLatin1String("closed"))
    return TableServiceAccess::conflict(QStringLiteral("session_not_closed"),
                                        QStringLiteral("Only a closed bill can be reopened."),
                                        {{"status", session->status.toStdString()}});
  // The reason is trimmed first, so blanks alone count as no reason.
  const QString reason = trimmedText(context.request.jsonObject(), "reason");
  if (reason.isEmpty())
    return TableServiceAccess::invalid(QStringLiteral("reason_required"),
                                       QStringLiteral("Reopening needs a reason."));
  // A table has one open bill at a time. This bill is still closed here, so an open one found now
  // is another.
  if (data.openSessionOf(session->tableId))
    return TableServiceAccess::conflict(QStringLiteral("table_occupied"),
                                        QStringLiteral("The table has another open bill."));
  // Receivables are checked in a pass of their own, before the next loop cancels them; in a single
  // pass, a refusal at the second could leave the first cancelled. Those cancelled by an earlier
  // reopening no longer stand in the way.
  for (const ReceivableRecord &receivable : data.receivables) {
    if (receivable.sessionId == session->id && receivable.status != QLatin1String("cancelled") &&
        !receivable.collections.empty())
      return TableServiceAccess::conflict(
          QStringLiteral("receivable_collected"),
          QStringLiteral("Money was collected on this bill's receivable."));
  }
  for (ReceivableRecord &receivable : data.receivables)
    if (receivable.sessionId == session->id) receivable.status = QStringLiteral("cancelled");

  const QDateTime now = QDateTime::currentDateTimeUtc();
  std::vector<PaymentRecord> reversals;
  for (const PaymentRecord &payment : session->payments) {
    // Skips reversals and payments that already have one, so a second reopening reverses only what
    // the last close added. After 500 by card, its -500 and then 500 in cash, just the cash gets a
    // new -500, and the sum is 0 again.
    const bool reversed = !payment.reversalOf.isEmpty() ||
                          std::any_of(session->payments.begin(), session->payments.end(),
                                      [&](const auto &p) { return p.reversalOf == payment.id; });
    if (reversed) continue;
    PaymentRecord reversal;
    reversal.id = data.newId("p");
    reversal.method = payment.method;
    reversal.amount = -payment.amount;
    reversal.reversalOf = payment.id;
    reversal.at = now;
    reversals.push_back(reversal);
  }
  // The reversals are added only now, because growing the list inside the loop would invalidate
  // the iterators it walks with.
  session->payments.insert(session->payments.end(), reversals.begin(), reversals.end());
  // Only write-offs go, since the next close decides on them anew and would otherwise add a second
  // one. Discounts and other adjustments stay on the bill.
  std::erase_if(session->adjustments,
                [](const AdjustmentRecord &a) { return a.kind == QLatin1String("writeoff"); });
  session->writeoff = 0;
  session->tip = 0;
  session->change = 0;
  // Being open again, the bill also takes later changes of the service charge from the business
  // settings; until then it keeps the percentage it has.
  session->status = QStringLiteral("open");
  session->closedAt = {};
  session->closedBy.clear();
  // The count only grows, so it still tells of earlier reopenings once the bill is closed again.
  ++session->reopenCount;
  m_access.recordAudit(caller, context, QStringLiteral("session.reopened"), session->branchId,
                       session->id,
                       Json{{"name", session->tableName.toStdString()}, {"status", "closed"}},
                       Json{{"name", session->tableName.toStdString()},
                            {"status", "open"},
                            {"reason", reason.toStdString()}});
  m_access.emitEvent(caller, QStringLiteral("session.reopened"), session->branchId,
                     {{"table_id", session->tableId.toStdString()},
                      {"session_id", session->id.toStdString()},
                      {"reason", reason.toStdString()}});
  // The table is occupied again: floors follow table changes, not reopenings.
  m_access.emitEvent(
      caller, QStringLiteral("table.updated"), session->branchId,
      {{"table_id", session->tableId.toStdString()}, {"session_id", session->id.toStdString()}});
  return HttpReply::json(table_service_json::bill(*session));
}
