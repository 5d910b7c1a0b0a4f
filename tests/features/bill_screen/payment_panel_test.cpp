#include "bill_screen_fixture.h"

#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_text_field.h"
#include "design/money_text.h"
#include "features/bill/bill_family.h"
#include "printers.h"
#include "run_task.h"

#include <QLabel>

#include <functional>

namespace {

// One latte: 110.00 due.
constexpr qint64 kDue = 11000;

struct SplitEntry {
  const char *method;
  const char *amount;  // "" adds what remains
};

struct ClosingCase {
  const char *name;
  std::function<void(BillScreenFixture &)> arrange;
  const char *method;
  std::vector<SplitEntry> split;
  const char *received;
  const char *overpay;       // the chip tapped, or none
  const char *shortReason;   // the reason picked in the dialog, or none
  const char16_t *toastKey;  // what the close shows
  Json body;                 // what reaches the server; null when nothing may
};

void PrintTo(const ClosingCase &c, std::ostream *os) {
  *os << c.name;
}

class ClosingRules : public BillScreenFixture, public ::testing::WithParamInterface<ClosingCase> {
 public:
  void signInManager() { signInAs("manager@demo.example", "manager-demo-pass"); }
  void enableNoMethod() {
    serverRules().enabledMethods.clear();
    reloadSettings();
  }
};

TEST_P(ClosingRules, SendWhatTheRulesAllowAndSayWhatStopsTheRest) {
  const ClosingCase &c = GetParam();
  openBillOn(kTable, QStringLiteral("p-latte"));
  if (c.arrange) c.arrange(*this);
  showScreen();
  PaymentPanel *panel = screen->paymentPanel();
  ASSERT_TRUE(panel);
  ASSERT_EQ(heldBill().total(), kDue);
  sessionId = heldBill().id();

  if (*c.method) chooseMethod(QString::fromLatin1(c.method));
  for (const SplitEntry &entry : c.split) {
    tap(find(QStringLiteral("split-method-") + QString::fromLatin1(entry.method)));
    type(find<GlassTextField>(QStringLiteral("split-amount")), QString::fromUtf8(entry.amount));
    tap(find(QStringLiteral("add-payment")));
  }
  if (*c.received)
    type(find<GlassTextField>(QStringLiteral("received")), QString::fromUtf8(c.received));
  if (c.overpay) {
    auto *chip = find(QStringLiteral("overpay-") + QString::fromLatin1(c.overpay));
    ASSERT_TRUE(chip) << "no chip " << c.overpay;
    tap(chip);
  }
  if (c.shortReason) {
    tap(find(QStringLiteral("accept-short")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return sheetOpen(); }));
    tap(inSheet(QStringLiteral("reason-") + QString::fromUtf8(c.shortReason)));
    tap(inSheet(QStringLiteral("adjust-confirm")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return panel->shortReason().has_value(); }));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("short-accepted")));
  }
  server.requestLog().clear();

  tap(find(QStringLiteral("close-bill")));
  const QString path = QStringLiteral("/sessions/%1/close").arg(sessionId);
  EXPECT_TRUE(toastShown(text(c.toastKey, {{"max_writeoff", "5000"}})))
      << "expected " << text(c.toastKey).toStdString();
  const auto closes = sent("POST", path);
  if (c.body.is_null()) {
    EXPECT_TRUE(closes.empty());
    EXPECT_EQ(heldBill().id(), sessionId) << "the bill stays open";
  } else {
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes.front().body, c.body);
  }
}

Json payments(const std::vector<Json> &lines) {
  Json list = Json::array();
  for (const Json &each : lines) list.push_back(each);
  return Json{{"payments", list}};
}
Json line(const char *method, qint64 amount) {
  return Json{{"method", method}, {"amount", amount}};
}

const std::vector<ClosingCase> kCases = {
    {"ExactCash",
     {},
     "cash",
     {},
     "",
     nullptr,
     nullptr,
     u"bill.closed",
     payments({line("cash", kDue)})},
    {"SplitCashAndTheRestOnCard",
     {},
     "split",
     {{"cash", "50"}, {"card", ""}},
     "",
     nullptr,
     nullptr,
     u"bill.closed",
     payments({line("cash", 5000), line("card", 6000)})},
    {"ShortWithinTheAutomaticWriteOff",
     {},
     "cash",
     {},
     "105",
     nullptr,
     nullptr,
     u"bill.closed",
     payments({line("cash", 10500)})},
    {"ShortNeedingAReason",
     {},
     "cash",
     {},
     "104,99",
     nullptr,
     "Kampanya",
     u"bill.closed",
     [] {
       Json body = payments({line("cash", 10499)});
       body["accept_short"] = Json{{"reason", "Kampanya"}, {"note", ""}};
       return body;
     }()},
    {"ShortWithoutTheRightToWriteOff",
     [](BillScreenFixture &f) { static_cast<ClosingRules &>(f).signInManager(); },
     "cash",
     {},
     "104,99",
     nullptr,
     nullptr,
     u"bill.short_forbidden",
     Json()},
    {"ShortBeyondTheLargestWriteOff",
     {},
     "cash",
     {},
     "40",
     nullptr,
     "Kampanya",
     u"bill.errors.writeoff_limit_exceeded",
     [] {
       Json body = payments({line("cash", 4000)});
       body["accept_short"] = Json{{"reason", "Kampanya"}, {"note", ""}};
       return body;
     }()},
    {"OverpayWithoutAChoice",
     {},
     "cash",
     {},
     "120",
     nullptr,
     nullptr,
     u"bill.overpay_needed",
     Json()},
    {"OverpayAsChangeFromCash",
     {},
     "cash",
     {},
     "120",
     "change",
     nullptr,
     u"bill.closed",
     [] {
       Json body = payments({line("cash", 12000)});
       body["overpay"] = "change";
       return body;
     }()},
    {"OverpayAsChangeFromCard",
     {},
     "card",
     {},
     "120",
     "change",
     nullptr,
     u"bill.change_needs_cash",
     Json()},
    {"OverpayAsTipOnCard",
     {},
     "card",
     {},
     "120",
     "tip",
     nullptr,
     u"bill.closed",
     [] {
       Json body = payments({line("card", 12000)});
       body["overpay"] = "tip";
       return body;
     }()},
    {"OnAccountWithoutAName",
     {},
     "on_account",
     {},
     "",
     nullptr,
     nullptr,
     u"bill.customer_required",
     Json()},
    {"NoMethodEnabledNeverClosesInCash",
     [](BillScreenFixture &f) { static_cast<ClosingRules &>(f).enableNoMethod(); },
     "",
     {},
     "",
     nullptr,
     nullptr,
     u"bill.split_invalid",
     Json()},
};

INSTANTIATE_TEST_SUITE_P(Panel, ClosingRules, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

class PaymentPanelTest : public BillScreenFixture {};

TEST_F(PaymentPanelTest, TipIsNotOfferedWithTipsOffAndTheOverpaymentStaysUnclosed) {
  serverRules().bills.tipsEnabled = false;
  reloadSettings();
  openBillOn(kTable, QStringLiteral("p-latte"));
  showScreen();
  chooseMethod(QStringLiteral("card"));
  type(find<GlassTextField>(QStringLiteral("received")), QStringLiteral("120"));
  EXPECT_TRUE(find(QStringLiteral("overpay-change")));
  EXPECT_FALSE(find(QStringLiteral("overpay-tip")));
  tap(find(QStringLiteral("close-bill")));
  EXPECT_TRUE(toastShown(text(u"bill.overpay_needed")));
  EXPECT_EQ(sent("POST", QStringLiteral("/sessions/*/close")).size(), 0u);
}

TEST_F(PaymentPanelTest, ChangingTheReceivedAmountDropsTheAcceptedShortReason) {
  openBillOn(kTable, QStringLiteral("p-latte"));
  showScreen();
  PaymentPanel *panel = screen->paymentPanel();
  auto *received = find<GlassTextField>(QStringLiteral("received"));
  type(received, QStringLiteral("100"));
  tap(find(QStringLiteral("accept-short")));
  ASSERT_TRUE(testing_support::waitUntil([&] { return sheetOpen(); }));
  auto *confirm = inSheet<GlassButton>(QStringLiteral("adjust-confirm"));
  EXPECT_FALSE(confirm->isTapEnabled()) << "a reason must be picked first";
  tap(inSheet(QStringLiteral("reason-Personel")));
  tap(confirm);
  ASSERT_TRUE(testing_support::waitUntil([&] { return panel->shortReason().has_value(); }));
  type(received, QStringLiteral("99"));
  EXPECT_FALSE(panel->shortReason());
  EXPECT_TRUE(find(QStringLiteral("accept-short")));
}

TEST_F(PaymentPanelTest, SplitEditorRefusesBadAmountsAndHidesOnceNothingRemains) {
  openBillOn(kTable, QStringLiteral("p-latte"));
  showScreen();
  chooseMethod(QStringLiteral("split"));
  // Found afresh each time: a reload may rebuild the panel.
  const auto amount = [this] { return find<GlassTextField>(QStringLiteral("split-amount")); };
  type(amount(), QStringLiteral("0"));
  tap(find(QStringLiteral("add-payment")));
  EXPECT_EQ(find<QLabel>(QStringLiteral("split-error"))->text(),
            text(u"bill.split_amount_invalid"));
  type(amount(), QStringLiteral("200"));
  tap(find(QStringLiteral("add-payment")));
  EXPECT_EQ(find<QLabel>(QStringLiteral("split-error"))->text(),
            text(u"bill.split_over", {{"amount", formatMoney(screen.data(), kDue)}}));
  type(amount(), QStringLiteral("60"));
  tap(find(QStringLiteral("add-payment")));
  EXPECT_FALSE(find<QLabel>(QStringLiteral("split-error"))->isVisible());
  tap(find(QStringLiteral("close-bill")));
  EXPECT_TRUE(toastShown(text(u"bill.split_invalid")));

  tap(find(QStringLiteral("split-method-on_account")));
  type(amount(), QString());
  tap(find(QStringLiteral("add-payment")));
  EXPECT_EQ(screen->paymentPanel()->splitLines().size(), 2);
  EXPECT_FALSE(find(QStringLiteral("split-amount"))->isVisible()) << "nothing remains";
  EXPECT_EQ(find<QLabel>(QStringLiteral("split-status"))->text(), text(u"bill.split_complete"));
  tap(find(QStringLiteral("close-bill")));
  EXPECT_TRUE(toastShown(text(u"bill.customer_required")));
  type(find<GlassTextField>(QStringLiteral("customer-name")), QStringLiteral("Ayşe Yılmaz"));
  tap(find(QStringLiteral("close-bill")));
  EXPECT_TRUE(toastShown(text(u"bill.closed")));
  const auto closes = sent("POST", QStringLiteral("/sessions/*/close"));
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes.front().body["payments"][1],
            (Json{{"method", "on_account"},
                  {"amount", 5000},
                  {"customer", {{"name", "Ayşe Yılmaz"}, {"phone", ""}, {"note", ""}}}}));
}

TEST_F(PaymentPanelTest, WaiterWithoutTheCloseRightSeesTheHintAndNoPayment) {
  openBillOn(kTable, QStringLiteral("p-latte"));
  signInAs("waiter@demo.example", "waiter-demo-pass", QStringList{"floor"});
  showScreen();
  EXPECT_TRUE(find(QStringLiteral("waiter-hint")));
  EXPECT_FALSE(find(QStringLiteral("methods")));
  EXPECT_FALSE(find(QStringLiteral("close-bill"))->isVisible());
}

}  // namespace
