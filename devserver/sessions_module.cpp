/*
 * Serves the bill of a table: reading it, adding and removing discounts and comps, waiving the
 * service charge and cancelling lines. Each handler resolves the caller, looks up what the request
 * names, checks branch and permission, and answers with the first refusal it meets. Handlers that
 * change a bill also pass requireOpenBill() and touch the bill only after their last check, so a
 * refused request leaves it as it was. They end in changed(), which announces the event and
 * replies with the bill. Bills are edited in place, through pointers into the caller's tenant
 * data.
 */
#include "sessions_module.h"

#include "bill_arithmetic.h"
#include "table_service_json.h"

#include <algorithm>

namespace {
const QString kId = QStringLiteral("id");

// Asked before a comp and before a discount on a single line, which keeps a line to one comp and
// bars new discounts of its own once it is comped.
bool hasComp(const TableSession &session, const QString &lineId) {
  return std::any_of(session.adjustments.begin(), session.adjustments.end(), [&](const auto &a) {
    return a.kind == QLatin1String("comp") && a.itemId == lineId;
  });
}
}  // namespace

// Gate for the handlers that change a bill; none means go on. It accepts null so that a lookup's
// result can be passed straight in, and once it has given none the pointer may be used. The branch
// is checked before the status, so a caller who does not reach the branch is refused without
// learning whether the bill is open.
std::optional<HttpReply> requireOpenBill(const Caller &caller, const TableSession *session) {
  if (!session)
    return TableServiceAccess::notFound(QStringLiteral("session_not_found"),
                                        QStringLiteral("No such bill."));
  if (auto refusal = TableServiceAccess::requireBranch(caller, session->branchId)) return refusal;
  if (session->status != QLatin1String("open"))
    return TableServiceAccess::conflict(QStringLiteral("session_not_open"),
                                        QStringLiteral("The bill is not open."),
                                        {{"status", session->status.toStdString()}});
  return std::nullopt;
}

void SessionsModule::addRoutes(RouteTable &routes) {
  const auto signedIn = RouteTable::Access::SignedIn;
  // Binds a member function to a route. The inner lambda is stored in the table and outlives this
  // call, so it copies `this` and `handler` instead of referring to them. The module must
  // therefore live as long as its routes are used.
  auto add = [&](const char *method, const char *path,
                 HttpReply (SessionsModule::*handler)(const RouteContext &),
                 std::optional<BodyShape> shape = std::nullopt) {
    routes.add(
        method, QString::fromLatin1(path), signedIn,
        [this, handler](const RouteContext &c) { return (this->*handler)(c); }, std::move(shape));
  };
  const FieldShape reason{"reason", JsonKind::Text};
  const FieldShape note{"note", JsonKind::Text};
  add("GET", "/tables/{id}/session", &SessionsModule::sessionOfTable);
  add("GET", "/sessions/{id}", &SessionsModule::sessionById);
  // "item_id" names a line; a whole-bill discount leaves it out, it is never null.
  add("POST", "/sessions/{id}/discounts", &SessionsModule::addDiscount,
      BodyShape{{"item_id", JsonKind::Text, false},
                {"type", JsonKind::Text},
                {"value", JsonKind::Number},
                reason,
                note});
  add("POST", "/order-items/{id}/comp", &SessionsModule::compItem, BodyShape{reason, note});
  add("DELETE", "/adjustments/{id}", &SessionsModule::removeAdjustment);
  add("PUT", "/sessions/{id}/service-charge", &SessionsModule::setServiceWaived,
      BodyShape{{"waived", JsonKind::Flag}});
  add("POST", "/order-items/{id}/cancel", &SessionsModule::cancelItem,
      BodyShape{reason, {"quantity", JsonKind::Number}});
}

// Last step of the handlers that change a bill. Call it once the bill has its new state, because
// the reply is built from it here. `data` brings the keys particular to the event, and the table
// and session ids are added so that each event names its bill.
HttpReply SessionsModule::changed(const Caller &caller, const TableSession &session,
                                  const QString &eventType, Json data) {
  data["table_id"] = session.tableId.toStdString();
  data["session_id"] = session.id.toStdString();
  m_access.emitEvent(caller, eventType, session.branchId, data);
  return HttpReply::json(table_service_json::bill(session));
}

HttpReply SessionsModule::sessionOfTable(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  const TableRecord *table = caller.data->table(context.request.params.value(kId));
  if (!table)
    return TableServiceAccess::notFound(QStringLiteral("table_not_found"),
                                        QStringLiteral("No such table."));
  if (auto refusal = TableServiceAccess::requireBranch(caller, table->branchId)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("floor")}))
    return *refusal;
  const TableSession *session = caller.data->openSessionOf(table->id);
  // A table without an open bill is not an error: the reply then holds a null "session".
  return HttpReply::json({{"session", session ? table_service_json::bill(*session) : Json()}});
}

// Reads a bill whatever its status, so it does not go through requireOpenBill() and has to answer
// for a missing bill itself.
HttpReply SessionsModule::sessionById(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  const TableSession *session = caller.data->session(context.request.params.value(kId));
  if (!session)
    return TableServiceAccess::notFound(QStringLiteral("session_not_found"),
                                        QStringLiteral("No such bill."));
  if (auto refusal = TableServiceAccess::requireBranch(caller, session->branchId)) return *refusal;
  if (auto refusal = TableServiceAccess::require(
          caller, {QStringLiteral("floor"), QStringLiteral("history"), QStringLiteral("reports")}))
    return *refusal;
  return HttpReply::json(table_service_json::bill(*session));
}

// The checks run from the general to the particular: the open bill, the permission, the company's
// switch, the body, the line, what is left to discount and finally the limit. The record is filled
// along the way but joins the bill only at the end.
HttpReply SessionsModule::addDiscount(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  TableSession *session = caller.data->session(context.request.params.value(kId));
  if (auto refusal = requireOpenBill(caller, session)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("bills.discount")}))
    return *refusal;
  const BillRules &rules = caller.data->rules.bills;
  if (!rules.discountsEnabled)
    return TableServiceAccess::invalid(QStringLiteral("discounts_disabled"),
                                       QStringLiteral("Discounts are off."));

  const Json body = context.request.jsonObject();
  AdjustmentRecord discount;
  discount.kind = QStringLiteral("discount");
  discount.itemId = jsonText(body, "item_id");
  discount.valueType = jsonText(body, "type");
  discount.reason = trimmedText(body, "reason");
  discount.note = trimmedText(body, "note");
  discount.staffId = caller.user->id;
  const auto value = wholeNumber(body, "value");
  const bool percent = discount.valueType == QLatin1String("percent");
  // Types other than the two known ones stop here, so further down "not percent" means an amount.
  // 100 passes as a percentage while 101 passes only as an amount, and zero or less passes as
  // neither.
  if ((!percent && discount.valueType != QLatin1String("amount")) || !value || *value < 1 ||
      (percent && *value > 100))
    return TableServiceAccess::invalid(
        QStringLiteral("invalid_discount"),
        QStringLiteral("A discount is \"percent\" 1 to 100 or \"amount\" of at least 1."));
  discount.value = *value;
  if (discount.reason.isEmpty())
    return TableServiceAccess::invalid(QStringLiteral("reason_required"),
                                       QStringLiteral("A discount needs a reason."));
  // The presence of the key decides, not its text: a body that has "item_id" must name a line of
  // this bill that is not cancelled.
  if (body.contains("item_id")) {
    auto line = std::find_if(session->lines.begin(), session->lines.end(),
                             [&](const OrderLine &l) { return l.id == discount.itemId; });
    if (line == session->lines.end() || line->cancelled)
      return TableServiceAccess::notFound(QStringLiteral("item_not_found"),
                                          QStringLiteral("No such line on this bill."));
    if (hasComp(*session, line->id))
      return TableServiceAccess::conflict(QStringLiteral("item_comped"),
                                          QStringLiteral("The line is comped."));
  }
  // Worked out before the new discount joins the bill, so the discount does not shrink its own
  // base. Bases of zero or less are refused, which leaves the limit check a positive amount to
  // compare with.
  const qint64 base = bill_arithmetic::discountBase(*session, discount.itemId);
  if (base <= 0)
    return TableServiceAccess::conflict(QStringLiteral("nothing_to_discount"),
                                        QStringLiteral("Nothing is left to discount."));
  if (!caller.isOwner()) {
    // Managers and anyone else allowed to discount stay within the company's limit.
    const qint64 maxPct = rules.managerMaxDiscountPct;
    // An amount is compared by multiplying both sides, which avoids the rounding of a division.
    // With a base of 999 and a limit of 10 percent, 99 gives 9900 against 9990 and passes, while
    // 100 gives 10000 and is refused. A percentage is compared directly, and one equal to the
    // limit passes.
    const bool above = percent ? discount.value > maxPct : discount.value * 100 > base * maxPct;
    if (above)
      return TableServiceAccess::invalid(QStringLiteral("discount_limit_exceeded"),
                                         QStringLiteral("The discount is above the limit."),
                                         {{"max_pct", maxPct}});
  }
  // The id is drawn only after the last check, so refused requests use none up.
  discount.id = caller.data->newId("adj");
  session->adjustments.push_back(discount);
  return changed(caller, *session, QStringLiteral("table.updated"),
                 {{"adjustment_id", discount.id.toStdString()}});
}

// Adds a comp to one line. Unlike a discount it is given no type or value, just the line, the
// reason, the note and who granted it.
HttpReply SessionsModule::compItem(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  OrderLine *line = nullptr;
  // Gives the bill and, through the pointer, the line on it; `line` may be used only once the bill
  // is known to exist. The null check stands before requireOpenBill() so that the refusal speaks
  // of the item and not of the bill.
  TableSession *session = caller.data->sessionOfLine(context.request.params.value(kId), &line);
  if (!session)
    return TableServiceAccess::notFound(QStringLiteral("item_not_found"),
                                        QStringLiteral("No such line."));
  if (auto refusal = requireOpenBill(caller, session)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("bills.comp")}))
    return *refusal;
  if (!caller.data->rules.bills.compsEnabled)
    return TableServiceAccess::invalid(QStringLiteral("comps_disabled"),
                                       QStringLiteral("Comps are off."));
  if (line->cancelled)
    return TableServiceAccess::conflict(QStringLiteral("item_cancelled"),
                                        QStringLiteral("The line is cancelled."));
  if (hasComp(*session, line->id))
    return TableServiceAccess::conflict(QStringLiteral("item_already_comped"),
                                        QStringLiteral("The line is comped already."));
  const Json body = context.request.jsonObject();
  AdjustmentRecord comp;
  comp.kind = QStringLiteral("comp");
  comp.itemId = line->id;
  comp.reason = trimmedText(body, "reason");
  comp.note = trimmedText(body, "note");
  comp.staffId = caller.user->id;
  if (comp.reason.isEmpty())
    return TableServiceAccess::invalid(QStringLiteral("reason_required"),
                                       QStringLiteral("A comp needs a reason."));
  comp.id = caller.data->newId("adj");
  session->adjustments.push_back(comp);
  return changed(caller, *session, QStringLiteral("table.updated"),
                 {{"adjustment_id", comp.id.toStdString()}});
}

HttpReply SessionsModule::removeAdjustment(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  const QString id = context.request.params.value(kId);
  TableSession *session = caller.data->sessionOfAdjustment(id);
  if (!session)
    return TableServiceAccess::notFound(QStringLiteral("adjustment_not_found"),
                                        QStringLiteral("No such adjustment."));
  if (auto refusal = requireOpenBill(caller, session)) return *refusal;
  // The result is used without comparing it with the end, relying on sessionOfAdjustment() to give
  // only a bill that holds this id.
  auto it = std::find_if(session->adjustments.begin(), session->adjustments.end(),
                         [&](const AdjustmentRecord &a) { return a.id == id; });
  // Has to come before the permission is chosen: the choice below knows two kinds, and a third
  // would be treated as a discount.
  if (it->kind != QLatin1String("discount") && it->kind != QLatin1String("comp"))
    return TableServiceAccess::conflict(QStringLiteral("adjustment_not_removable"),
                                        QStringLiteral("Only discounts and comps can be removed."));
  const QString permission = it->kind == QLatin1String("comp") ? QStringLiteral("bills.comp")
                                                               : QStringLiteral("bills.discount");
  if (auto refusal = TableServiceAccess::require(caller, {permission})) return *refusal;
  // Erasing invalidates `it`, so the event below takes the id from the request's copy.
  session->adjustments.erase(it);
  return changed(caller, *session, QStringLiteral("table.updated"),
                 {{"adjustment_id", id.toStdString()}});
}

HttpReply SessionsModule::setServiceWaived(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  TableSession *session = caller.data->session(context.request.params.value(kId));
  if (auto refusal = requireOpenBill(caller, session)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("bills.close")}))
    return *refusal;
  const Json body = context.request.jsonObject();
  // get<bool>() throws on other JSON types, so a missing key, a text or a number such as 1 is
  // refused first.
  if (!body.contains("waived") || !body["waived"].is_boolean())
    return TableServiceAccess::invalid(QStringLiteral("invalid_request"),
                                       QStringLiteral("\"waived\" must be true or false."));
  // Sets the flag instead of toggling it, so a repeated request leaves the same bill, though the
  // event goes out again.
  session->serviceWaived = body["waived"].get<bool>();
  return changed(caller, *session, QStringLiteral("table.updated"));
}

// Cancels a line or a part of it. Lines are not deleted: a full cancellation marks the line, a
// partial one splits it in two, so what was cancelled stays on the bill with its reason.
HttpReply SessionsModule::cancelItem(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  OrderLine *line = nullptr;
  TableSession *session = caller.data->sessionOfLine(context.request.params.value(kId), &line);
  if (!session)
    return TableServiceAccess::notFound(QStringLiteral("item_not_found"),
                                        QStringLiteral("No such line."));
  if (auto refusal = requireOpenBill(caller, session)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("items.cancel")}))
    return *refusal;
  if (line->cancelled)
    return TableServiceAccess::conflict(QStringLiteral("item_already_cancelled"),
                                        QStringLiteral("The line is cancelled already."));
  const Json body = context.request.jsonObject();
  const QString reason = trimmedText(body, "reason");
  if (reason.isEmpty())
    return TableServiceAccess::invalid(QStringLiteral("reason_required"),
                                       QStringLiteral("A cancellation needs a reason."));
  // The whole line is the default, used when "quantity" is left out or null.
  qint64 quantity = line->quantity;
  if (body.contains("quantity") && !body["quantity"].is_null()) {
    const auto given = wholeNumber(body, "quantity");
    // The upper bound keeps the remainder from going negative; asking for exactly the line's
    // quantity is a full cancellation.
    if (!given || *given < 1 || *given > line->quantity)
      return TableServiceAccess::invalid(
          QStringLiteral("invalid_quantity"),
          QStringLiteral("Cancel 1 to %1 of this line.").arg(line->quantity),
          {{"max", line->quantity}});
    quantity = *given;
  }
  // Copied because inserting into the lines further down can move them and leave `line` dangling,
  // while the id is still needed for the event.
  const QString lineId = line->id;
  // Recorded before the change, as both snapshots are computed from the line's old quantity.
  // Cancelling 2 of 5 records 5 before and 3 "active" after; cancelling all 5 records 0 and
  // "cancelled".
  m_access.recordAudit(caller, context, QStringLiteral("order_item.cancelled"), session->branchId,
                       lineId,
                       Json{{"name", line->productName.toStdString()},
                            {"quantity", line->quantity},
                            {"unit_price", line->unitPrice},
                            {"status", "active"}},
                       Json{{"name", line->productName.toStdString()},
                            {"quantity", line->quantity - quantity},
                            {"status", quantity == line->quantity ? "cancelled" : "active"},
                            {"reason", reason.toStdString()}});
  if (quantity == line->quantity) {
    // The quantity is left as it was, so code that adds up lines has to look at this flag.
    line->cancelled = true;
    line->cancelReason = reason;
    // A cancelled line keeps no comp or discount of its own.
    std::erase_if(session->adjustments,
                  [&](const AdjustmentRecord &a) { return a.itemId == lineId; });
  } else {
    // The copy becomes the cancelled part and gets an id of its own. The original keeps its id for
    // what remains, so adjustments that name the line still belong to it. Of 5 with 2 cancelled,
    // the original holds 3 and the copy 2.
    OrderLine cancelled = *line;
    cancelled.id = caller.data->newId("oi");
    cancelled.quantity = int(quantity);
    cancelled.cancelled = true;
    cancelled.cancelReason = reason;
    line->quantity -= int(quantity);
    // Insertion needs an iterator, and `line` is a plain pointer, so the line is looked up again
    // by id. The cancelled part goes right behind the line it came from.
    const auto at = std::find_if(session->lines.begin(), session->lines.end(),
                                 [&](const OrderLine &l) { return l.id == lineId; });
    session->lines.insert(at + 1, cancelled);
  }
  // "item_id" is the line named in the request, after a split too; the new line's id is not part
  // of the event data. "quantity" is what was cancelled, not what remains.
  return changed(caller, *session, QStringLiteral("order_item.cancelled"),
                 {{"item_id", lineId.toStdString()}, {"quantity", quantity}});
}
