/*
 * Turns the body of a close request into either the payments to keep, with their write-off, tip
 * and change, or a refusal carrying an HTTP status and code. The payment list is parsed and
 * checked first; then the sum paid is compared with the total. The sign of that difference picks
 * the path: too much needs a choice of change or tip, too little becomes a write-off, and an exact
 * sum passes as it is. In an accepted outcome the kept payments add up to the total plus the tip
 * minus the write-off. No state is kept here.
 */
#include "closing_rules.h"

#include "table_service_access.h"

namespace {
using closing_rules::Decision;
using closing_rules::Outcome;
using closing_rules::Refusal;

const QStringList kMethods = {QStringLiteral("cash"), QStringLiteral("card"),
                              QStringLiteral("meal_voucher"), QStringLiteral("on_account")};

// The status is 422 unless given; the missing write-off permission passes 403 instead.
Refusal refuse(const char *code, const QString &message, Json details = Json::object(),
               int status = 422) {
  return {status, QString::fromLatin1(code), message, std::move(details)};
}

// Gives nothing both for a missing customer and for one with an empty name or an overlong field,
// so the caller answers both the same way. The payment must already be known to be an object,
// since value() throws on other JSON types.
std::optional<CustomerRecord> customerOf(const Json &payment) {
  const Json customer = payment.value("customer", Json::object());
  if (!customer.is_object()) return std::nullopt;
  CustomerRecord record{trimmedText(customer, "name"), trimmedText(customer, "phone"),
                        trimmedText(customer, "note")};
  // Counts code points, not UTF-16 units: an emoji stored as a surrogate pair uses one of the 80
  // places, not two.
  auto fits = [](const QString &text, int most) { return text.toUcs4().size() <= most; };
  if (record.name.isEmpty() || !fits(record.name, 80) || !fits(record.phone, 32) ||
      !fits(record.note, 200))
    return std::nullopt;
  return record;
}

std::variant<std::vector<PaymentRecord>, Refusal> paymentsOf(const Json &body,
                                                             const BusinessRules &rules) {
  // On a body that is not an object find() gives end(), so it is refused here, before decide()
  // reads other keys with value(), which would throw.
  auto list = body.find("payments");
  if (list == body.end() || !list->is_array())
    return refuse("invalid_payments", QStringLiteral("\"payments\" must be a list."));
  if (list->size() > size_t(closing_rules::kMaxPayments))
    return refuse("too_many_payments", QStringLiteral("At most 10 payments."),
                  {{"max", closing_rules::kMaxPayments}});
  // An empty list passes all these checks. decide() then sees nothing paid and treats the whole
  // total as short.
  if (list->size() > 1 && !rules.splitEnabled)
    return refuse("split_disabled", QStringLiteral("Split payments are off."));
  std::vector<PaymentRecord> payments;
  for (const Json &item : *list) {
    if (!item.is_object()) return refuse("invalid_payment", QStringLiteral("Not a payment."));
    PaymentRecord payment;
    payment.method = jsonText(item, "method");
    const auto amount = wholeNumber(item, "amount");
    if (!kMethods.contains(payment.method) || !amount || *amount < 1)
      return refuse("invalid_payment",
                    QStringLiteral("A payment needs a known method and an amount of at least 1."));
    // Comes after the check for known methods, so a misspelt method is "invalid_payment" and only
    // a real one that is switched off gets this code.
    if (!rules.enabledMethods.contains(payment.method))
      return refuse("payment_method_disabled", QStringLiteral("This payment method is off."),
                    {{"method", payment.method.toStdString()}});
    payment.amount = *amount;
    if (payment.method == QLatin1String("on_account")) {
      payment.customer = customerOf(item);
      if (!payment.customer)
        return refuse("customer_required",
                      QStringLiteral("An on-account payment needs the customer's name."));
    }
    payments.push_back(payment);
  }
  return payments;
}

// Gives the change back from the cash lines, each keeping at least one minor unit.
void giveChange(std::vector<PaymentRecord> &payments, qint64 change) {
  // Takes from the lines in list order and expects the caller to have checked that they can cover
  // the change. With cash lines of 50 and 30 and a change of 60, the first gives 49 and keeps 1,
  // the second gives 11 and keeps 19.
  for (PaymentRecord &payment : payments) {
    if (payment.method != QLatin1String("cash") || change == 0) continue;
    const qint64 share = std::min(change, payment.amount - 1);
    payment.amount -= share;
    change -= share;
  }
}
}  // namespace

Decision closing_rules::decide(const Json &body, qint64 total, const BusinessRules &rules,
                               bool mayWriteoff) {
  auto parsed = paymentsOf(body, rules);
  if (auto *refusal = std::get_if<Refusal>(&parsed)) return *refusal;
  Outcome outcome;
  outcome.payments = std::get<std::vector<PaymentRecord>>(std::move(parsed));
  qint64 paid = 0;
  for (const PaymentRecord &payment : outcome.payments) paid += payment.amount;
  const qint64 difference = paid - total;

  if (difference > 0) {
    const QString overpay = jsonText(body, "overpay");
    if (overpay == QLatin1String("change")) {
      // Must use the same "amount - 1" per cash line as giveChange(), or some change would be left
      // over there. For a total of 100, card 90 and cash 20 overpay by 10 with 19 givable, so the
      // cash is kept as 10. Card 105 and cash 5 also overpay by 10, but only 4 is givable and the
      // close is refused.
      qint64 givable = 0;
      for (const PaymentRecord &payment : outcome.payments)
        if (payment.method == QLatin1String("cash")) givable += payment.amount - 1;
      if (givable < difference)
        return refuse("change_needs_cash",
                      QStringLiteral("The change cannot be given from the cash received."));
      giveChange(outcome.payments, difference);
      outcome.change = difference;
    } else if (overpay == QLatin1String("tip")) {
      // The payments keep their full amounts here, unlike with change; the surplus is only
      // recorded as the tip.
      if (!rules.bills.tipsEnabled) return refuse("tips_disabled", QStringLiteral("Tips are off."));
      outcome.tip = difference;
    } else {
      return refuse("overpay_choice_required",
                    QStringLiteral("An overpayment needs \"overpay\": \"change\" or \"tip\"."),
                    {{"overpaid", difference}});
    }
  } else if (difference < 0) {
    const qint64 shortBy = -difference;
    // Set before the limit is looked at, so a small shortfall is also recorded, with an empty
    // reason. With an automatic limit of 5, a bill short by 5 needs neither permission nor reason,
    // while one short by 6 goes through the checks below.
    outcome.writeoff = shortBy;
    if (shortBy > rules.bills.autoWriteoffUpTo) {
      if (!rules.bills.writeoffsEnabled)
        return refuse("writeoffs_disabled", QStringLiteral("Write-offs are off."),
                      {{"short", shortBy}});
      if (!mayWriteoff)
        return refuse("forbidden", QStringLiteral("Not allowed without bills.writeoff."),
                      {{"permission", "bills.writeoff"}}, 403);
      const Json accept = body.value("accept_short", Json::object());
      outcome.writeoffReason = trimmedText(accept, "reason");
      outcome.writeoffNote = trimmedText(accept, "note");
      if (outcome.writeoffReason.isEmpty())
        return refuse("short_reason_required",
                      QStringLiteral("A short payment needs \"accept_short\" with a reason."),
                      {{"short", shortBy}});
      // A largest write-off of 0 means there is no upper limit.
      if (rules.bills.maxWriteoff > 0 && shortBy > rules.bills.maxWriteoff)
        return refuse("writeoff_limit_exceeded",
                      QStringLiteral("The short amount is above the largest write-off."),
                      {{"short", shortBy}, {"max_writeoff", rules.bills.maxWriteoff}});
    }
  }
  return outcome;
}
