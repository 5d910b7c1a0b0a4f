/*
 * Runs closing_rules::decide on one bill at a time and checks what comes back: a Refusal with a
 * code, or an Outcome with write-off, tip and change. A table of cases feeds the parameterised
 * test, and each case starts from fresh rules that it may alter before the call. Two plain tests
 * cover what the table does not compare: the payment lines an Outcome carries, and a bill with
 * nothing to pay. Amounts are whole hundredths, so 8000 stands for 80.00.
 */
#include "closing_rules.h"
#include "payment_line.h"
#include "printers.h"

#include <gtest/gtest.h>

namespace {

// Methods missing from the list are turned away in two ways: meal_voucher is expected to give
// payment_method_disabled, bitcoin gives invalid_payment. Splitting, write-offs and tips keep
// their defaults, which have to be on for the Split, ShortWithAReason and Tip cases to close.
BusinessRules demoRules() {
  BusinessRules rules;
  rules.enabledMethods = {QStringLiteral("cash"), QStringLiteral("card"),
                          QStringLiteral("on_account")};
  // A shortage up to and including 500 needs neither a reason nor the right: 7500 against 8000
  // closes, while 7499 is 501 short and asks for a reason.
  rules.bills.autoWriteoffUpTo = 500;
  // The largest shortage a reason can cover, itself included: 3000 paid leaves 5000 and closes,
  // 2999 leaves 5001 and is refused.
  rules.bills.maxWriteoff = 5000;
  return rules;
}

// Rows are filled by position, so moving a field shifts values into the wrong place, and a row
// with a tweak has to spell out the three amounts before it.
struct CloseCase {
  const char *name;
  Json body;
  // Goes to decide as its last argument. False still lets the automatic write-off of 500 through,
  // but 501 is then forbidden even with a reason.
  bool mayWriteoff = true;
  const char *code = "";  // empty: closes
  // Compared only when code is empty, since the test returns early on a refusal.
  qint64 writeoff = 0, tip = 0, change = 0;
  std::function<void(BusinessRules &)> tweak = {};

  void PrintTo(const CloseCase &c, std::ostream *out) { *out << c.name; }
};

class ClosingRulesTest : public ::testing::TestWithParam<CloseCase> {};

// The bill to pay is 80.00.
TEST_P(ClosingRulesTest, DecidesTheClose) {
  const CloseCase &c = GetParam();
  BusinessRules rules = demoRules();
  // Calling an empty std::function throws, so cases without a tweak must skip the call.
  if (c.tweak) c.tweak(rules);
  const auto decision = closing_rules::decide(c.body, 8000, rules, c.mayWriteoff);
  if (*c.code) {
    ASSERT_TRUE(std::holds_alternative<closing_rules::Refusal>(decision));
    EXPECT_EQ(std::get<closing_rules::Refusal>(decision).code.toStdString(), c.code);
    return;
  }
  // The message is built only if the assertion fails; on an Outcome this std::get would throw.
  ASSERT_TRUE(std::holds_alternative<closing_rules::Outcome>(decision))
      << std::get<closing_rules::Refusal>(decision).code.toStdString();
  const auto &outcome = std::get<closing_rules::Outcome>(decision);
  EXPECT_EQ(outcome.writeoff, c.writeoff);
  EXPECT_EQ(outcome.tip, c.tip);
  EXPECT_EQ(outcome.change, c.change);
}

const Json kCustomer = {{"name", "Ayşe Yılmaz"}, {"phone", "+90 555"}, {"note", ""}};
const Json kShortReason = {{"reason", "Şikayet"}, {"note", ""}};

// Several rows also pin the order of the checks. Eleven lines of 1 are 7989 short, yet the answer
// is too_many_payments. An empty list is 8000 short, beyond the limit of 5000, yet the reason is
// asked for first. Change must come out of cash and leave something of it: 7999 by card and 2 in
// cash give 1 back and keep 1, while 8000 by card and 1 in cash would leave 0 and is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingRulesTest,
    ::testing::Values(
        CloseCase{"Exact", {{"payments", {pay("card", 8000)}}}},
        CloseCase{"Split", {{"payments", {pay("card", 5000), pay("cash", 3000)}}}},
        CloseCase{"SplitWhenSplitIsOff",
                  {{"payments", {pay("card", 5000), pay("cash", 3000)}}},
                  true,
                  "split_disabled",
                  0,
                  0,
                  0,
                  [](BusinessRules &r) { r.splitEnabled = false; }},
        CloseCase{"MoreThanTenLines",
                  {{"payments", Json(std::vector<Json>(11, pay("cash", 1)))}},
                  true,
                  "too_many_payments"},
        CloseCase{"DisabledMethod",
                  {{"payments", {pay("meal_voucher", 8000)}}},
                  true,
                  "payment_method_disabled"},
        CloseCase{"UnknownMethod", {{"payments", {pay("bitcoin", 8000)}}}, true, "invalid_payment"},
        CloseCase{"ZeroAmount",
                  {{"payments", {pay("cash", 0), pay("card", 8000)}}},
                  true,
                  "invalid_payment"},
        CloseCase{"AbsurdAmount",
                  {{"payments", {pay("cash", 9000000000000000000)}}},
                  true,
                  "invalid_payment"},
        CloseCase{"PaymentsMissing", Json::object(), true, "invalid_payments"},
        CloseCase{
            "ShortWithinAutomaticWriteoff", {{"payments", {pay("cash", 7500)}}}, false, "", 500},
        CloseCase{"ShortNeedsAReason",
                  {{"payments", {pay("cash", 7499)}}},
                  true,
                  "short_reason_required"},
        CloseCase{"ShortWithAReason",
                  {{"payments", {pay("cash", 7499)}}, {"accept_short", kShortReason}},
                  true,
                  "",
                  501},
        CloseCase{"ShortWithoutTheRight",
                  {{"payments", {pay("cash", 7499)}}, {"accept_short", kShortReason}},
                  false,
                  "forbidden"},
        CloseCase{"ShortWhenWriteoffsAreOff",
                  {{"payments", {pay("cash", 7499)}}, {"accept_short", kShortReason}},
                  true,
                  "writeoffs_disabled",
                  0,
                  0,
                  0,
                  [](BusinessRules &r) { r.bills.writeoffsEnabled = false; }},
        CloseCase{"ShortBeyondTheLimit",
                  {{"payments", {pay("cash", 2999)}}, {"accept_short", kShortReason}},
                  true,
                  "writeoff_limit_exceeded"},
        CloseCase{"ShortAtTheLimit",
                  {{"payments", {pay("cash", 3000)}}, {"accept_short", kShortReason}},
                  true,
                  "",
                  5000},
        CloseCase{"NoPaymentAtAllIsShortByTheTotal",
                  {{"payments", Json::array()}},
                  true,
                  "short_reason_required"},
        CloseCase{"OverpayNeedsAChoice",
                  {{"payments", {pay("cash", 10000)}}},
                  true,
                  "overpay_choice_required"},
        CloseCase{"ChangeFromCash",
                  {{"payments", {pay("cash", 10000)}}, {"overpay", "change"}},
                  true,
                  "",
                  0,
                  0,
                  2000},
        CloseCase{"ChangeNeedsCash",
                  {{"payments", {pay("card", 10000)}}, {"overpay", "change"}},
                  true,
                  "change_needs_cash"},
        CloseCase{"ChangeLeavesACashLineAtLeastOneUnit",
                  {{"payments", {pay("card", 7999), pay("cash", 2)}}, {"overpay", "change"}},
                  true,
                  "",
                  0,
                  0,
                  1},
        CloseCase{"ChangeAsLargeAsTheCashIsRefused",
                  {{"payments", {pay("card", 8000), pay("cash", 1)}}, {"overpay", "change"}},
                  true,
                  "change_needs_cash"},
        CloseCase{
            "Tip", {{"payments", {pay("card", 9000)}}, {"overpay", "tip"}}, true, "", 0, 1000},
        CloseCase{"TipWhenTipsAreOff",
                  {{"payments", {pay("card", 9000)}}, {"overpay", "tip"}},
                  true,
                  "tips_disabled",
                  0,
                  0,
                  0,
                  [](BusinessRules &r) { r.bills.tipsEnabled = false; }},
        CloseCase{"OnAccountWithACustomer",
                  {{"payments",
                    {Json{{"method", "on_account"}, {"amount", 8000}, {"customer", kCustomer}}}}}},
        CloseCase{"OnAccountWithoutAName",
                  {{"payments",
                    {Json{{"method", "on_account"},
                          {"amount", 8000},
                          {"customer", {{"name", "  "}, {"phone", ""}, {"note", ""}}}}}}},
                  true,
                  "customer_required"},
        CloseCase{"OnAccountWithoutACustomer",
                  {{"payments", {pay("on_account", 8000)}}},
                  true,
                  "customer_required"}),
    [](const auto &info) { return std::string(info.param.name); });

// The lines come to 13000 for a bill of 8000, so 5000 goes back. It is taken off the cash line,
// 10000 down to 5000, and the card line stays at 3000 in its original place.
TEST(ClosingRulesChangeTest, CashIsKeptNetOfTheChange) {
  const auto decision = closing_rules::decide(
      {{"payments", {pay("card", 3000), pay("cash", 10000)}}, {"overpay", "change"}}, 8000,
      demoRules(), true);
  ASSERT_TRUE(std::holds_alternative<closing_rules::Outcome>(decision));
  const auto &payments = std::get<closing_rules::Outcome>(decision).payments;
  ASSERT_EQ(payments.size(), 2u);
  EXPECT_EQ(payments[0].amount, 3000);
  EXPECT_EQ(payments[1].amount, 5000);
}

}  // namespace

namespace {
// With a total of 0 an empty list is not short, so the bill closes even though the caller may not
// write anything off.
TEST(ClosingRulesFreeBillTest, AFreeBillClosesWithoutPayments) {
  const auto decision = closing_rules::decide({{"payments", Json::array()}}, 0, demoRules(), false);
  EXPECT_TRUE(std::holds_alternative<closing_rules::Outcome>(decision));
}
}  // namespace
