/*
 * Decides which payments a draft yields and whether they may close a bill, in functions that keep
 * no state of their own. buildPayments() turns the draft into lines, with validateCustomer()
 * supplying the customer for on-account ones. checkClose() then weighs the sum of such lines
 * against the amount due and names what is still needed, and closeNeedMessage() maps that to a
 * translation key.
 */
#include "features/bill/close_rules.h"

#include "core/i18n/local_digits.h"
#include "design/money_input.h"

#include <algorithm>

namespace {

const QString kSplit = QStringLiteral("split");
const QString kOnAccount = QStringLiteral("on_account");
const QString kCash = QStringLiteral("cash");

qint64 sum(const QList<Payment> &lines) {
  qint64 total = 0;
  for (const Payment &line : lines) total += line.amount();
  return total;
}

qsizetype codePoints(const QString &text) {
  // Counts whole code points, not UTF-16 units: an emoji outside the basic plane counts as 1,
  // where size() would give 2.
  return text.toUcs4().size();
}

}  // namespace

QList<QString> paymentOptions(const BusinessSettings &settings, bool splitFlag) {
  QList<QString> options = settings.paymentMethods();
  if (settings.splitEnabled() && splitFlag && options.size() >= 2) options.append(kSplit);
  return options;
}

qint64 splitRemaining(qint64 due, const QList<Payment> &lines) {
  // With 1000 due and lines of 300 and 200 this gives 500; lines of 1200 give 0. The inner max
  // keeps the upper bound from falling below 0 when due is negative, as std::clamp requires.
  return std::clamp(due - sum(lines), qint64(0), std::max(due, qint64(0)));
}

std::optional<Customer> validateCustomer(const QString &name, const QString &phone,
                                         const QString &note) {
  const QString n = name.trimmed();
  const QString p = phone.trimmed();
  const QString t = note.trimmed();
  // Only the name is mandatory; phone and note may be empty. The limits apply after trimming.
  if (n.isEmpty() || codePoints(n) > 80 || codePoints(p) > 32 || codePoints(t) > 200)
    return std::nullopt;
  return Customer({n, p, t});
}

bool needsCustomer(const PaymentDraft &draft) {
  if (draft.selectedMethod == kOnAccount) return true;
  // Split lines left in the draft do not count while another method is selected.
  if (draft.selectedMethod != kSplit) return false;
  return std::any_of(draft.splitLines.begin(), draft.splitLines.end(),
                     [](const Payment &line) { return line.method() == kOnAccount; });
}

std::optional<QList<Payment>> buildPayments(const PaymentDraft &draft) {
  // With nothing due, an empty list is a valid result, distinct from nullopt, which means the
  // draft is refused.
  if (draft.due < 1) return QList<Payment>();
  // With no option offered the panel keeps "cash" and the server judges the method.
  if (!draft.options.isEmpty() && !draft.options.contains(draft.selectedMethod))
    return std::nullopt;
  QList<Payment> lines;
  if (draft.selectedMethod == kSplit) {
    const auto &split = draft.splitLines;
    if (split.isEmpty() || split.size() > kMaxSplitLines) return std::nullopt;
    for (const Payment &line : split)
      if (line.amount() <= 0) return std::nullopt;
    // A split must match exactly: 600 and 300 against 1000 is refused here, before checkClose()
    // could weigh the shortfall.
    if (sum(split) != draft.due) return std::nullopt;
    lines = split;
  } else {
    // A blank received field means the exact amount due. Entered text may differ from it, and
    // checkClose() judges the difference.
    qint64 amount = draft.due;
    if (!draft.receivedText.trimmed().isEmpty()) {
      amount = parseMoneyInput(latinDigits(draft.receivedText));
      if (amount <= 0) return std::nullopt;
    }
    lines.append(Payment({draft.selectedMethod, amount, std::nullopt, std::nullopt}));
  }
  const bool onAccount = std::any_of(
      lines.begin(), lines.end(), [](const Payment &line) { return line.method() == kOnAccount; });
  if (!onAccount) return lines;
  const std::optional<Customer> customer =
      validateCustomer(draft.customerName, draft.customerPhone, draft.customerNote);
  if (!customer) return std::nullopt;
  // Each on-account line gets the same customer; the other lines stay as they are.
  for (Payment &line : lines) {
    if (line.method() != kOnAccount) continue;
    Payment::Fields fields = line.data();
    fields.customer = customer;
    line = Payment(std::move(fields));
  }
  return lines;
}

CloseNeed checkClose(const QList<Payment> &payments, const CloseCheck &check) {
  // Positive means overpaid, negative means short.
  const qint64 difference = sum(payments) - check.due;
  if (difference == 0) return CloseNeed::none;
  if (difference > 0) {
    if (!check.overpayChoice) return CloseNeed::overpay;
    if (*check.overpayChoice != QLatin1String("change")) return CloseNeed::none;
    // Every cash line keeps at least one minor unit after the change is given.
    qint64 givable = 0;
    for (const Payment &line : payments)
      if (line.method() == kCash) givable += line.amount() - 1;
    // With 1000 due, card 1000 and cash 100, the change is 100 but only 99 can be given, so cash
    // is lacking. Cash 1200 alone can give 1199, enough for 200.
    return givable < difference ? CloseNeed::changeNeedsCash : CloseNeed::none;
  }
  // With a limit of 50, paying 960 of 1000 passes at once, while 940 needs the write-off right and
  // then a reason.
  if (-difference <= check.autoWriteoffUpTo) return CloseNeed::none;
  if (!check.mayWriteoff) return CloseNeed::shortForbidden;
  return check.shortReasonHeld ? CloseNeed::none : CloseNeed::shortReason;
}

QString invalidPaymentsMessage(const PaymentDraft &draft) {
  if (splitRemaining(draft.due, draft.splitLines) < 1 && !draft.splitLines.isEmpty())
    return QStringLiteral("bill.customer_required");
  return QStringLiteral("bill.split_invalid");
}

QString closeNeedMessage(CloseNeed need) {
  switch (need) {
    case CloseNeed::shortForbidden:
      return QStringLiteral("bill.short_forbidden");
    case CloseNeed::shortReason:
      return QStringLiteral("bill.short_reason_needed");
    case CloseNeed::overpay:
      return QStringLiteral("bill.overpay_needed");
    case CloseNeed::changeNeedsCash:
      return QStringLiteral("bill.change_needs_cash");
    case CloseNeed::none:
      break;
  }
  return {};
}
