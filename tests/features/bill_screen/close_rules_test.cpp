/*
 * Exercises the rules that turn what was typed at payment into payment lines and decide whether
 * those lines may close the bill. A draft goes through buildPayments, which yields the lines or an
 * empty optional, with invalidPaymentsMessage giving the text key for a refusal; checkClose then
 * compares finished lines with the due amount and names what is still needed. Customer validation,
 * the offered methods and the remainder of a split are tested on their own. Amounts are whole
 * hundredths, so typed "12,5" is 1250. The tests share no state beyond constants and builder
 * functions.
 */
#include "features/bill/close_rules.h"

#include "printers.h"

#include <gtest/gtest.h>

namespace {

// "split" stands in the same list as the real methods, because a draft that selects it is refused
// when it is not among the options.
const QList<QString> kAll = {"cash", "card", "meal_voucher", "on_account", "split"};

// Both optional fields start empty, so a customer seen on a built line can only have come from the
// draft.
Payment pay(const char *method, qint64 amount) {
  return Payment({QString::fromLatin1(method), amount, std::nullopt, std::nullopt});
}

// The received text is read as UTF-8 because some cases type non-Latin digits; the method names
// are plain ASCII.
PaymentDraft single(const char *method, const char *received, qint64 due = 8000) {
  PaymentDraft draft;
  draft.due = due;
  draft.options = kAll;
  draft.selectedMethod = QString::fromLatin1(method);
  draft.receivedText = QString::fromUtf8(received);
  return draft;
}

struct CloseCase {
  const char *name;
  QList<Payment> payments;
  // Largest shortage that passes without a reason. With 500 on a due of 8000, 7500 closes, while
  // 7499 is 501 short and needs a reason.
  qint64 autoWriteoff;
  bool mayWriteoff;
  bool reasonHeld;
  // What to do with an overpayment; empty means nobody chose yet, which blocks an overpaid close.
  std::optional<QString> choice;
  CloseNeed need;
};

TEST(CloseRules, CheckCloseJudgesEveryDifference) {
  const std::vector<CloseCase> cases = {
      {"exact", {pay("card", 8000)}, 500, false, false, {}, CloseNeed::none},
      {"split exact", {pay("cash", 3000), pay("card", 5000)}, 0, false, false, {}, CloseNeed::none},
      {"short within write-off", {pay("cash", 7500)}, 500, false, false, {}, CloseNeed::none},
      {"short one unit over", {pay("cash", 7499)}, 500, true, false, {}, CloseNeed::shortReason},
      {"short with reason", {pay("cash", 7499)}, 500, true, true, {}, CloseNeed::none},
      {"short without right", {pay("cash", 7499)}, 500, false, true, {}, CloseNeed::shortForbidden},
      {"over without choice", {pay("cash", 10000)}, 0, false, false, {}, CloseNeed::overpay},
      {"change from cash", {pay("cash", 10000)}, 0, false, false, "change", CloseNeed::none},
      {"change from card",
       {pay("card", 10000)},
       0,
       false,
       false,
       "change",
       CloseNeed::changeNeedsCash},
      {"tip from card", {pay("card", 10000)}, 0, false, false, "tip", CloseNeed::none},
  };
  for (const CloseCase &c : cases) {
    // Each row is judged against a due of 8000, so a payment of 10000 is 2000 over.
    const CloseNeed need =
        checkClose(c.payments, {8000, c.autoWriteoff, c.mayWriteoff, c.reasonHeld, c.choice});
    EXPECT_EQ(need, c.need) << c.name;
  }
  // Every cash line keeps one unit: 2 on a due of 1 gives 1 back, 1 on a due of 0 gives none.
  EXPECT_EQ(checkClose({pay("cash", 2)}, {1, 0, false, false, QStringLiteral("change")}),
            CloseNeed::none);
  // Giving the 1 back would leave the cash line at zero, so it counts as having no cash to take
  // the change from.
  EXPECT_EQ(checkClose({pay("cash", 1)}, {0, 0, false, false, QStringLiteral("change")}),
            CloseNeed::changeNeedsCash);
}

// An empty expected amount means the text must be refused. Blank text is no refusal: it stands for
// the full due amount.
TEST(CloseRules, BuildPaymentsReadsTheReceivedAmountExactly) {
  struct Case {
    const char *received;
    std::optional<qint64> amount;
  };
  // Comma and dot both separate decimals. "1,005" is 100.5 hundredths and rounds up to 101; going
  // through a binary double would give slightly less than 100.5 and round down to 100.
  const std::vector<Case> cases = {{"", 8000},
                                   {"  ", 8000},
                                   {"12,5", 1250},
                                   {"1,005", 101},
                                   {"0", {}},
                                   {"-5", {}},
                                   {"1e3", {}},
                                   {"100.00", 10000},
                                   // as typed in Arabic and Persian digits
                                   {"١٢٫٥", 1250},
                                   {"۱۲,۵", 1250}};
  for (const Case &c : cases) {
    const auto payments = buildPayments(single("cash", c.received));
    if (!c.amount) {
      EXPECT_FALSE(payments) << c.received;
      // A refused draft has no lines to look at, so the checks below would have nothing to read.
      continue;
    }
    ASSERT_TRUE(payments) << c.received;
    ASSERT_EQ(payments->size(), 1);
    EXPECT_EQ(payments->first().amount(), *c.amount) << c.received;
    EXPECT_EQ(payments->first().method(), QStringLiteral("cash"));
  }
}

TEST(CloseRules, NothingToPayClosesWithNoLinesAndWithoutOptionsCashPays) {
  PaymentDraft free = single("cash", "", 0);
  free.options.clear();
  // An empty list differs from an empty optional: a due of 0 is a valid payment with no lines, not
  // a refusal.
  EXPECT_EQ(buildPayments(free), QList<Payment>());

  // Settings without enabled methods offer nothing; the panel keeps "cash" and pays with it.
  PaymentDraft none = single("cash", "");
  none.options.clear();
  EXPECT_EQ(buildPayments(none), QList<Payment>{pay("cash", 8000)});

  PaymentDraft notOffered = single("split", "");
  notOffered.options = {"cash"};
  // The single line covers the whole 8000, so the missing "split" option is what gets the draft
  // refused.
  notOffered.splitLines = {pay("cash", 8000)};
  EXPECT_FALSE(buildPayments(notOffered));
}

TEST(CloseRules, SplitMustAddUpAndOnAccountNeedsAValidCustomer) {
  PaymentDraft split = single("split", "");
  // 3000 + 4000 is 1000 short, and the on-account line lacks a customer too. The sum is reported
  // first; the customer is asked for once the lines add up.
  split.splitLines = {pay("cash", 3000), pay("on_account", 4000)};
  EXPECT_FALSE(buildPayments(split)) << "short of the due amount";
  EXPECT_EQ(invalidPaymentsMessage(split), QStringLiteral("bill.split_invalid"));

  split.splitLines.append(pay("card", 1000));
  EXPECT_FALSE(buildPayments(split)) << "complete but without a customer";
  EXPECT_EQ(invalidPaymentsMessage(split), QStringLiteral("bill.customer_required"));
  EXPECT_TRUE(needsCustomer(split));

  // The name is trimmed and attached to the on-account line alone; the cash and card lines stay
  // without a customer.
  split.customerName = QStringLiteral("  Ayşe  ");
  const auto payments = buildPayments(split);
  ASSERT_TRUE(payments);
  EXPECT_FALSE((*payments)[0].customer());
  ASSERT_TRUE((*payments)[1].customer());
  EXPECT_EQ((*payments)[1].customer()->name(), QStringLiteral("Ayşe"));
  EXPECT_FALSE((*payments)[2].customer());

  // Eleven lines of 1 add up exactly to the due of 11, so it is their number that is refused, not
  // their sum.
  QList<Payment> eleven(11, pay("cash", 1));
  PaymentDraft tooMany = single("split", "", 11);
  tooMany.splitLines = eleven;
  EXPECT_FALSE(buildPayments(tooMany));
}

TEST(CloseRules, CustomerLimitsCountCodePoints) {
  const QString emoji = QString::fromUtf8("😀");  // two UTF-16 units, one character
  // Each text sits exactly at its limit: 80, 32 and 200 characters. The name is 160 UTF-16 units
  // long, so a check on QString::size() would wrongly refuse it.
  EXPECT_TRUE(validateCustomer(emoji.repeated(80), QString(32, u'1'), QString(200, u'n')));
  EXPECT_FALSE(validateCustomer(emoji.repeated(81), {}, {}));
  EXPECT_FALSE(validateCustomer(QStringLiteral("A"), QString(33, u'1'), {}));
  EXPECT_FALSE(validateCustomer(QStringLiteral("A"), {}, QString(201, u'n')));
  EXPECT_FALSE(validateCustomer(QStringLiteral("   "), {}, {}));
}

TEST(CloseRules, OptionsOfferSplitOnlyWithTwoMethodsTheSwitchAndTheFlag) {
  // Starts from the default settings and changes just the two fields the options depend on here.
  const auto settingsWith = [](QList<QString> methods, bool split) {
    BusinessSettings::Fields fields = BusinessSettings::defaults().data();
    fields.paymentMethods = std::move(methods);
    fields.splitEnabled = split;
    return BusinessSettings(fields);
  };
  EXPECT_EQ(paymentOptions(settingsWith({"cash", "card"}, true), true),
            (QList<QString>{"cash", "card", "split"}));
  EXPECT_EQ(paymentOptions(settingsWith({"cash"}, true), true), QList<QString>{"cash"});
  EXPECT_EQ(paymentOptions(settingsWith({"cash", "card"}, false), true),
            (QList<QString>{"cash", "card"}));
  EXPECT_EQ(paymentOptions(settingsWith({"cash", "card"}, true), false),
            (QList<QString>{"cash", "card"}));
  // 8000 - 9000 would be -1000; the remainder stops at 0 when the lines exceed the due amount.
  EXPECT_EQ(splitRemaining(8000, {pay("cash", 9000)}), 0);
  EXPECT_EQ(splitRemaining(8000, {pay("cash", 3000)}), 5000);
}

}  // namespace
