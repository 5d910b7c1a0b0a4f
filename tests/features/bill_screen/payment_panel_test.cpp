/*
 * Drives the payment panel of the bill screen through its widgets and checks both what the user
 * reads and what reaches the test server. The parameterised test opens a bill, fills in the
 * payment as its row says, taps close, then compares the toast and the recorded request body. The
 * remaining tests cover chip layout in a narrow window, tips switched off, a dropped short reason,
 * the split editor and a user without the right to close. Settings and sign-in are arranged before
 * the screen is shown, so the panel is built with them. Many steps finish asynchronously, so the
 * tests wait for their effect before going on.
 */
#include "bill_screen_fixture.h"

#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_surface.h"
#include "design/glass_text_field.h"
#include "design/money_text.h"
#include "design/overlay_layer.h"
#include "design/toast.h"
#include "features/bill/bill_family.h"
#include "printers.h"
#include "run_task.h"

#include <QLabel>

#include <functional>
#include <string_view>

namespace {

// One latte: 110.00 due.
constexpr qint64 kDue = 11000;

// Amounts are given as typed, in whole currency units: "50" becomes a line of 5000.
struct SplitEntry {
  const char *method;
  const char *amount;  // "" adds what remains
};

// A text the panel shows before the close is tried; `amount` fills its "amount".
struct Shown {
  const char *name;
  const char16_t *key;
  qint64 amount;
};

// One row of the closing table. Its fields follow the order in which the test uses them: arrange,
// choose, split, type, resolve a difference, close, compare.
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
  Shown shown;               // no name: nothing to look at
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of dumping its bytes.
void PrintTo(const ClosingCase &c, std::ostream *os) {
  *os << c.name;
}

// The helpers are public because the arrange lambdas in the table call them from outside the
// class, after casting the fixture back to this type.
class ClosingRules : public BillScreenFixture, public ::testing::WithParamInterface<ClosingCase> {
 public:
  // Signs in a user who may close bills but may not write off a shortage, which the
  // short-forbidden row depends on.
  void signInManager() { signInAs("manager@demo.example", "manager-demo-pass"); }
  // The settings answer names no enabled method, which reads as none offered.
  void readSettingsWithoutMethods() {
    // The prepared answer has to be in place before the reload, since the reload's own request is
    // the one meant to receive it.
    server.faults().answerNext("GET", QStringLiteral("/settings/business"),
                               Json{{"payments", Json{{"split_enabled", true}}}});
    reloadSettings();
  }
};

TEST_P(ClosingRules, SendWhatTheRulesAllowAndSayWhatStopsTheRest) {
  const ClosingCase &c = GetParam();
  // The bill is opened before arrange runs, so a row that signs in someone else still finds it on
  // the table.
  openBillOn(kTable, QStringLiteral("p-latte"));
  if (c.arrange) c.arrange(*this);
  showScreen();
  PaymentPanel *panel = screen->paymentPanel();
  ASSERT_TRUE(panel);
  ASSERT_EQ(heldBill().total(), kDue);
  // Kept now because a successful close takes the bill off the table, and its id is still needed
  // for the request path.
  sessionId = heldBill().id();

  // An empty method leaves the panel's own default untouched, which is what the row without
  // offered methods examines.
  if (*c.method) chooseMethod(QString::fromLatin1(c.method));
  // Method first, then amount, then add. An empty amount takes the rest: after 5000 in cash, the
  // card line becomes 6000 of the 11000 due.
  for (const SplitEntry &entry : c.split) {
    tap(find(QStringLiteral("split-method-") + QString::fromLatin1(entry.method)));
    type(find<GlassTextField>(QStringLiteral("split-amount")), QString::fromUtf8(entry.amount));
    tap(find(QStringLiteral("add-payment")));
  }
  // When nothing is typed the field stays as it is, and the payment covers the full due amount.
  if (*c.received)
    type(find<GlassTextField>(QStringLiteral("received")), QString::fromUtf8(c.received));
  // The chips for an overpayment depend on the received amount, so this has to follow the typing.
  if (c.overpay) {
    auto *chip = find(QStringLiteral("overpay-") + QString::fromLatin1(c.overpay));
    ASSERT_TRUE(chip) << "no chip " << c.overpay;
    tap(chip);
  }
  // The sheet opens and reports back asynchronously. Closing before the panel holds the reason
  // would send the payment without accept_short, hence the second wait.
  if (c.shortReason) {
    tap(find(QStringLiteral("accept-short")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return sheetOpen(); }));
    tap(inSheet(QStringLiteral("reason-") + QString::fromUtf8(c.shortReason)));
    tap(inSheet(QStringLiteral("adjust-confirm")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return panel->shortReason().has_value(); }));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("short-accepted")));
  }
  if (c.shown.name) {
    QCoreApplication::processEvents();  // a rebuilt block shows on the next pass
    auto *label = find<QLabel>(QString::fromLatin1(c.shown.name));
    ASSERT_TRUE(label && label->isVisible()) << "no " << c.shown.name;
    if (c.shown.key) {
      EXPECT_EQ(label->text(),
                text(c.shown.key, {{"amount", formatMoney(screen.data(), c.shown.amount)}}));
    }
  }
  // Loading the screen and arranging the row made requests of their own; the log is emptied so
  // that what follows belongs to the close.
  server.requestLog().clear();

  tap(find(QStringLiteral("close-bill")));
  const QString path = QStringLiteral("/sessions/%1/close").arg(sessionId);
  // The parameter fills the limit in the text for too large a write-off; in that row 7000 is short
  // and the limit is 5000.
  EXPECT_TRUE(toastShown(text(c.toastKey, {{"max_writeoff", "5000"}})))
      << "expected " << text(c.toastKey).toStdString() << ", shown "
      << (OverlayLayer::of(window.get()).toasts().current()
              ? OverlayLayer::of(window.get()).toasts().current()->message().toStdString()
              : std::string("nothing"));
  const auto closes = sent("POST", path);
  // A null body marks a close the panel stops by itself: no request leaves and the same bill is
  // still held.
  if (c.body.is_null()) {
    EXPECT_TRUE(closes.empty());
    EXPECT_EQ(heldBill().id(), sessionId) << "the bill stays open";
  } else {
    // Exactly one request, so a close sent twice fails here as well.
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes.front().body, c.body);
    // A request may be sent and still be refused by the server, as with the write-off limit, so
    // the table is expected to be empty only after the success toast. The string_view makes this
    // compare characters rather than two pointers.
    if (c.toastKey == std::u16string_view(u"bill.closed")) {
      EXPECT_FALSE(scope.read<BillFamily>().of(kTable).heldBill()) << "the table has no bill";
    }
  }
}

Json payments(const std::vector<Json> &lines) {
  // Starting from an explicit array keeps an empty list as [] in the JSON; a default-constructed
  // value would stay null.
  Json list = Json::array();
  for (const Json &each : lines) list.push_back(each);
  return Json{{"payments", list}};
}
Json line(const char *method, qint64 amount) {
  return Json{{"method", method}, {"amount", amount}};
}

// The amounts sit around the limits for a due of 11000. 105 leaves 500 short and closes without a
// reason, while "104,99" leaves 501 and needs one. 120 is 1000 over and needs a choice between
// change and tip, of which change is refused on a card.
const std::vector<ClosingCase> kCases = {
    {"ExactCash",
     {},
     "cash",
     {},
     "",
     nullptr,
     nullptr,
     u"bill.closed",
     payments({line("cash", kDue)}),
     Shown{}},
    {"SplitCashAndTheRestOnCard",
     {},
     "split",
     {{"cash", "50"}, {"card", ""}},
     "",
     nullptr,
     nullptr,
     u"bill.closed",
     payments({line("cash", 5000), line("card", 6000)}),
     Shown{"split-status", u"bill.split_complete", 0}},
    {"ShortWithinTheAutomaticWriteOff",
     {},
     "cash",
     {},
     "105",
     nullptr,
     nullptr,
     u"bill.closed",
     payments({line("cash", 10500)}),
     Shown{"short", u"bill.short", 500}},
    {"ShortNeedingAReason",
     {},
     "cash",
     {},
     "104,99",
     nullptr,
     "Kampanya",
     u"bill.closed",
     [] {
       // The line keeps the 10499 really received; the missing 501 is not added to it but
       // explained by accept_short.
       Json body = payments({line("cash", 10499)});
       body["accept_short"] = Json{{"reason", "Kampanya"}, {"note", ""}};
       return body;
     }(),
     Shown{"short", u"bill.short", 501}},
    {"ShortWithoutTheRightToWriteOff",
     [](BillScreenFixture &f) { static_cast<ClosingRules &>(f).signInManager(); },
     "cash",
     {},
     "104,99",
     nullptr,
     nullptr,
     u"bill.short_forbidden",
     Json(),
     Shown{"short-forbidden", u"bill.short_forbidden", 0}},
    {"ShortBeyondTheLargestWriteOff",
     {},
     "cash",
     {},
     "40",
     nullptr,
     "Kampanya",
     u"bill.errors.writeoff_limit_exceeded",
     [] {
       // 11000 - 4000 leaves 7000 short. The panel lets this through once a reason is given, and
       // the refusal comes from the server, so a body is expected although the bill does not
       // close.
       Json body = payments({line("cash", 4000)});
       body["accept_short"] = Json{{"reason", "Kampanya"}, {"note", ""}};
       return body;
     }(),
     Shown{"short", u"bill.short", 7000}},
    {"OverpayWithoutAChoice",
     {},
     "cash",
     {},
     "120",
     nullptr,
     nullptr,
     u"bill.overpay_needed",
     Json(),
     Shown{"over", u"bill.over", 1000}},
    {"OverpayAsChangeFromCash",
     {},
     "cash",
     {},
     "120",
     "change",
     nullptr,
     u"bill.closed",
     [] {
       // The full 12000 goes into the line, not the due amount; the separate overpay field tells
       // the server that the extra 1000 is handed back.
       Json body = payments({line("cash", 12000)});
       body["overpay"] = "change";
       return body;
     }(),
     Shown{"over", u"bill.over", 1000}},
    {"OverpayAsChangeFromCard",
     {},
     "card",
     {},
     "120",
     "change",
     nullptr,
     u"bill.change_needs_cash",
     Json(),
     Shown{"over", u"bill.over", 1000}},
    {"OverpayAsTipOnCard",
     {},
     "card",
     {},
     "120",
     "tip",
     nullptr,
     u"bill.closed",
     [] {
       // Same amounts as with change, but a tip needs no cash line, so the card payment is
       // accepted.
       Json body = payments({line("card", 12000)});
       body["overpay"] = "tip";
       return body;
     }(),
     Shown{"over", u"bill.over", 1000}},
    {"OnAccountWithoutAName",
     {},
     "on_account",
     {},
     "",
     nullptr,
     nullptr,
     u"bill.customer_required",
     Json(),
     Shown{}},
    {"NoMethodOfferedClosesInCash",
     [](BillScreenFixture &f) { static_cast<ClosingRules &>(f).readSettingsWithoutMethods(); },
     "",
     {},
     "",
     nullptr,
     nullptr,
     u"bill.closed",
     payments({line("cash", kDue)}),
     Shown{}},
};

// The row names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Panel, ClosingRules, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

class PaymentPanelTest : public BillScreenFixture {
 protected:
  // Every shown chip under `root` keeps its whole width inside the glass it sits on.
  void expectChipsWhole(QWidget *root, const char *where) {
    // A fatal assertion leaves this helper only; the calling test continues after it.
    ASSERT_TRUE(root) << where;
    // Lets pending layout work run, because positions read before it could be outdated.
    QCoreApplication::processEvents();
    int shown = 0;
    for (GlassChip *chip : root->findChildren<GlassChip *>()) {
      // Visibility is judged relative to root, so a chip hidden within it is skipped even though
      // findChildren returns it.
      if (!chip->isVisibleTo(root)) continue;
      ++shown;
      // Climbs to the nearest glass surface and stops at root at the latest, which every chip
      // found here has as an ancestor.
      QWidget *frame = chip->parentWidget();
      while (frame != root && !qobject_cast<GlassSurface *>(frame)) frame = frame->parentWidget();
      // The chip's rectangle is translated into the frame's coordinates; its own geometry is
      // relative to its direct parent and could not be compared with the frame.
      const QRect box(chip->mapTo(frame, QPoint(0, 0)), chip->size());
      EXPECT_TRUE(frame->rect().contains(box))
          << where << ": " << chip->accessibleName().toStdString() << " at " << box.x() << "+"
          << box.width() << " in " << frame->width();
      // Lying inside the frame is not enough: a chip squeezed below its preferred width would also
      // fit, but with its text cut.
      EXPECT_EQ(chip->width(), chip->sizeHint().width())
          << where << ": " << chip->accessibleName().toStdString() << " is squeezed";
    }
    // Without this, a panel showing no chips would pass, since the loop would have checked
    // nothing.
    EXPECT_GT(shown, 0) << where;
  }
};

TEST_F(PaymentPanelTest, ChipRowsWrapInANarrowWindowAndNothingIsCut) {
  const QString session = openBillOn(kTable, QStringLiteral("p-latte"), 2);
  openBillOn(kTable, QStringLiteral("p-espresso"));
  // Comp, cancel and item discount address an order line by its server id, which is looked up by
  // product.
  const auto lineOf = [&](const char *product) { return serverLineOf(session, product); };
  const QString discounts = QStringLiteral("/sessions/%1/discounts").arg(session);
  // Together with the two discounts below this makes three adjustments, enough to overflow one row
  // at a width of 480. The long note does not replace the reason; both are sent.
  testing_support::runTask(
      side->post(QStringLiteral("/order-items/%1/comp").arg(lineOf("p-espresso")),
                 Json{{"reason", "Personel"}, {"note", "Birthday of the head chef"}}));
  testing_support::runTask(side->post(
      discounts, Json{{"type", "percent"}, {"value", 10}, {"reason", "Kampanya"}, {"note", ""}}));
  testing_support::runTask(side->post(discounts, Json{{"item_id", lineOf("p-latte").toStdString()},
                                                      {"type", "amount"},
                                                      {"value", 500},
                                                      {"reason", "Müdavim"},
                                                      {"note", ""}}));
  // Adjusted before the screen loads it, so no late refresh rebuilds what is looked at.
  showScreen(480, 900);
  ASSERT_EQ(heldBill().adjustments().size(), 3);
  PaymentPanel *panel = screen->paymentPanel();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->findChild<QWidget *>(QStringLiteral("lines")))
      << "a narrow window stacks the list over the panel";

  // A copy, so the adjustment ids stay available even if the screen's own bill is refreshed during
  // the checks.
  const Bill adjusted = heldBill();
  // Found afresh on every look: a late live event may still rebuild the panel meanwhile.
  const auto chipsWrap = [&] {
    QList<QWidget *> chips;
    for (const Adjustment &adjustment : adjusted.adjustments())
      if (QWidget *chip = find(QStringLiteral("adjustment-") + adjustment.id())) chips.append(chip);
    // Wrapping shows as the last chip lying lower than the first. Fewer than three chips means the
    // panel is not filled yet, so the wait tries again.
    return chips.size() == 3 && chips.last()->y() > chips.first()->y();
  };
  // The rows settle on the layout pass after the panel was filled.
  EXPECT_TRUE(testing_support::waitUntil(chipsWrap)) << "three adjustments do not fit one row";
  // Fetched again because the panel may have been rebuilt during the wait, which would leave the
  // earlier pointer stale.
  panel = screen->paymentPanel();
  ASSERT_TRUE(panel);
  expectChipsWhole(panel, "adjustments");
  for (const Adjustment &adjustment : adjusted.adjustments()) {
    QWidget *remove = find(QStringLiteral("remove-") + adjustment.id());
    ASSERT_TRUE(remove);
    // The button is measured against the glass it is drawn on, not its direct parent, which may be
    // a smaller container.
    QWidget *surface = remove->parentWidget();
    while (!qobject_cast<GlassSurface *>(surface)) surface = surface->parentWidget();
    EXPECT_TRUE(surface->rect().contains(QRect(remove->mapTo(surface, QPoint()), remove->size())))
        << "the remove button of " << adjustment.reason().toStdString() << " is cut";
  }

  chooseMethod(QStringLiteral("split"));
  // The parent of one chip is the row that holds its siblings, so the whole set is checked through
  // it.
  expectChipsWhole(find(QStringLiteral("split-method-cash"))->parentWidget(), "split methods");
  for (const char *method : {"cash", "card", "meal_voucher", "on_account"})
    EXPECT_TRUE(find(QStringLiteral("split-method-") + QLatin1String(method))->isVisible())
        << method;

  chooseMethod(QStringLiteral("card"));
  // 900 is well above what the bill comes to, which brings up the overpayment chips.
  type(find<GlassTextField>(QStringLiteral("received")), QStringLiteral("900"));
  expectChipsWhole(find(QStringLiteral("overpay-change"))->parentWidget(), "overpayment");

  // Tapping an order line opens a sheet whose cancel reasons are chips too, so the same width rule
  // is checked there.
  tap(find(QStringLiteral("line-") + lineOf("p-latte")));
  ASSERT_TRUE(
      testing_support::waitUntil([&] { return inSheet(QStringLiteral("cancel-confirm")); }));
  expectChipsWhole(sheetContent(), "cancel reasons");
}

TEST_F(PaymentPanelTest, TipIsNotOfferedWithTipsOffAndTheOverpaymentStaysUnclosed) {
  // The rule changes on the server, so the settings must be read again before the screen is built
  // from them.
  serverRules().bills.tipsEnabled = false;
  reloadSettings();
  openBillOn(kTable, QStringLiteral("p-latte"));
  showScreen();
  chooseMethod(QStringLiteral("card"));
  type(find<GlassTextField>(QStringLiteral("received")), QStringLiteral("120"));
  EXPECT_TRUE(find(QStringLiteral("overpay-change")));
  EXPECT_FALSE(find(QStringLiteral("overpay-tip")));
  tap(find(QStringLiteral("close-bill")));
  // 120 on 110 is over and no chip was tapped, so the panel asks for a choice and sends nothing,
  // even though change is still on offer.
  EXPECT_TRUE(toastShown(text(u"bill.overpay_needed")));
  EXPECT_EQ(sent("POST", QStringLiteral("/sessions/*/close")).size(), 0u);
}

TEST_F(PaymentPanelTest, ChangingTheReceivedAmountDropsTheAcceptedShortReason) {
  openBillOn(kTable, QStringLiteral("p-latte"));
  showScreen();
  PaymentPanel *panel = screen->paymentPanel();
  auto *received = find<GlassTextField>(QStringLiteral("received"));
  // 100 on a due of 110 is 1000 short, past the 500 that is written off automatically, so a reason
  // can be given.
  type(received, QStringLiteral("100"));
  tap(find(QStringLiteral("accept-short")));
  ASSERT_TRUE(testing_support::waitUntil([&] { return sheetOpen(); }));
  auto *confirm = inSheet<GlassButton>(QStringLiteral("adjust-confirm"));
  EXPECT_FALSE(confirm->isTapEnabled()) << "a reason must be picked first";
  tap(inSheet(QStringLiteral("reason-Personel")));
  tap(confirm);
  ASSERT_TRUE(testing_support::waitUntil([&] { return panel->shortReason().has_value(); }));
  // The reason was accepted for 1000 missing; at 99 the shortage is 1100, so the acceptance no
  // longer applies and the button to give one is back.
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
  // Zero is refused as an amount, unlike empty text, which stands for the rest.
  type(amount(), QStringLiteral("0"));
  tap(find(QStringLiteral("add-payment")));
  EXPECT_EQ(find<QLabel>(QStringLiteral("split-error"))->text(),
            text(u"bill.split_amount_invalid"));
  // 200 exceeds the whole bill. The message names what may still be added, 11000 here because no
  // line has been accepted yet.
  type(amount(), QStringLiteral("200"));
  tap(find(QStringLiteral("add-payment")));
  EXPECT_EQ(find<QLabel>(QStringLiteral("split-error"))->text(),
            text(u"bill.split_over", {{"amount", formatMoney(screen.data(), kDue)}}));
  // A valid amount clears the earlier error. With 6000 of 11000 covered, the close is still
  // refused because the split does not add up.
  type(amount(), QStringLiteral("60"));
  tap(find(QStringLiteral("add-payment")));
  EXPECT_FALSE(find<QLabel>(QStringLiteral("split-error"))->isVisible());
  tap(find(QStringLiteral("close-bill")));
  EXPECT_TRUE(toastShown(text(u"bill.split_invalid")));

  tap(find(QStringLiteral("split-method-on_account")));
  // Empty text adds the remaining 5000 as the second line, which completes the split.
  type(amount(), QString());
  tap(find(QStringLiteral("add-payment")));
  EXPECT_EQ(screen->paymentPanel()->splitLines().size(), 2);
  // The field is hidden, not removed, so it can still be found and asked for its visibility.
  EXPECT_FALSE(find(QStringLiteral("split-amount"))->isVisible()) << "nothing remains";
  EXPECT_EQ(find<QLabel>(QStringLiteral("split-status"))->text(), text(u"bill.split_complete"));
  tap(find(QStringLiteral("close-bill")));
  EXPECT_TRUE(toastShown(text(u"bill.customer_required")));
  // The refused close kept both lines, so filling in the name is all that is needed before trying
  // again.
  type(find<GlassTextField>(QStringLiteral("customer-name")), QStringLiteral("Ayşe Yılmaz"));
  tap(find(QStringLiteral("close-bill")));
  EXPECT_TRUE(toastShown(text(u"bill.closed")));
  const auto closes = sent("POST", QStringLiteral("/sessions/*/close"));
  // Three closes were tapped, but the first two were stopped in the panel, so the server saw one.
  ASSERT_EQ(closes.size(), 1u);
  // The customer travels inside the on-account line, and phone and note are sent as empty strings
  // when left blank.
  EXPECT_EQ(closes.front().body["payments"][1],
            (Json{{"method", "on_account"},
                  {"amount", 5000},
                  {"customer", {{"name", "Ayşe Yılmaz"}, {"phone", ""}, {"note", ""}}}}));
}

TEST_F(PaymentPanelTest, WaiterWithoutTheCloseRightSeesTheHintAndNoPayment) {
  openBillOn(kTable, QStringLiteral("p-latte"));
  // The bill is opened before this sign-in, so the waiter comes to a table that already has one.
  signInAs("waiter@demo.example", "waiter-demo-pass", QStringList{"floor"});
  showScreen();
  EXPECT_TRUE(find(QStringLiteral("waiter-hint")));
  // The methods are not built at all for this user, whereas the close button exists and is hidden;
  // that is why the two are checked differently.
  EXPECT_FALSE(find(QStringLiteral("methods")));
  EXPECT_FALSE(find(QStringLiteral("close-bill"))->isVisible());
}

}  // namespace
