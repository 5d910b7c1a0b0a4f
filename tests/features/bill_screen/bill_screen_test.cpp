/*
 * Drives a real bill screen against the development server and checks what it sends, what bill the
 * client then holds and what the widgets show. Most tests open a bill, settle settings and user,
 * and only then build the screen, because the helpers that find lines and pills read the bill it
 * loaded. Changes from elsewhere, such as the kitchen or another till, go through the second
 * client, `side`. Held state changes before the widgets do, so tests wait for the state and then
 * let the event loop run before looking at the view. A last group builds screens with long names
 * in several looks and measures the painted text, and two plain tests check a pill and a label
 * without any server.
 */
#include "bill_screen_fixture.h"
#include "screen_check.h"
#include "tab_walk.h"

#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/app_theme.h"
#include "design/glass_back_button.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_text_field.h"
#include "design/kit_context.h"
#include "design/money_text.h"
#include "design/overlay_layer.h"
#include "design/pill_badge.h"
#include "design/segmented_control.h"
#include "design/toast.h"
#include "features/bill/bill_blocks.h"
#include "features/bill/bill_family.h"
#include "features/bill/bill_item_row.h"
#include "features/bill/bill_screen.h"
#include "design/pill_badge.h"
#include "features/bill/kitchen_status_badge.h"
#include "features/bill/last_closed_bill_card.h"
#include "features/bill/last_closed_bill_notifier.h"
#include "features/bill/payment_panel.h"
#include "features/bill/reopen_bill_form.h"
#include "features/settings/business_settings_notifier.h"
#include "printers.h"
#include "run_task.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QUuid>

namespace {

// A line's pill is built before its row reaches the window; a queued one still takes its grey
// from the window's theme (light grey in dark mode, not the light theme's dark grey).
TEST(KitchenStatusBadge, AQueuedPillTakesItsGreyFromTheWindowItComesTo) {
  StateScope scope;
  QWidget window;
  auto *kit = new KitContext(&window);
  // The dark theme is in place before the pill arrives, so the grey can only come from the move
  // into this window.
  kit->setTheme(buildAppTheme(Brightness::dark));
  // Built with no parent on purpose: at this point the pill has no window to take a theme from.
  auto *badge = new KitchenStatusBadge(scope.read<Translations>(), QStringLiteral("queued"), false);
  badge->setParent(&window);
  window.resize(300, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(badge->pill()->colour(), kit->palette().textSecondary);
}

// Adds lookups by product and line to the fixture. They read the bill the client holds, so they
// need a screen that has loaded it; before that, use serverLineOf, which asks the server.
class BillScreenTest : public BillScreenFixture {
 protected:
  // Finds the first line of the product that is not cancelled. Without a loaded bill, heldBill
  // gives an empty one and the search fails.
  QString lineOf(const char *productId) {
    const Bill bill = heldBill();
    for (const BillItem &item : bill.items())
      if (item.productId() == QLatin1String(productId) && !item.cancelled()) return item.id();
    // This marks the test as failed but does not stop it: the caller goes on with an empty id, so
    // later failures in the same test may only follow from this one.
    ADD_FAILURE() << "no line of " << productId;
    return {};
  }
  // The kitchen has this line ready, as told through the test's own client.
  void markReady(const QString &lineId) {
    // Posts to the same path the screen uses for serving. Tests that count or fail such requests
    // must call this before they clear the log or arm the fault.
    testing_support::runTask(
        side->post(QStringLiteral("/order-items/prep"),
                   Json{{"item_ids", Json::array({lineId.toStdString()})}, {"status", "ready"}}));
  }
  // Gives an empty string for a line that is not on the bill, so a comparison with a status fails
  // instead of crashing.
  static QString prepOf(const Bill &bill, const QString &lineId) {
    for (const BillItem &item : bill.items())
      if (item.id() == lineId) return item.prepStatus();
    return {};
  }
  // Null both when the line has no row and when its row has no pill, as for a served line. Look it
  // up again after each rebuild rather than keeping the pointer.
  KitchenStatusBadge *pillOf(const QString &lineId) {
    auto *row = find<BillItemRow>(QStringLiteral("line-") + lineId);
    return row ? row->statusBadge() : nullptr;
  }
  // Picks the first reason in the open dialog, types the value when asked, and confirms.
  void answerAdjustDialog(const QString &reason, const QString &value = {}) {
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return inSheet(QStringLiteral("adjust-confirm")); }));
    // A comp passes no value, as the whole line is given away; a discount passes its percentage.
    if (!value.isEmpty()) type(inSheet<GlassTextField>(QStringLiteral("adjust-value")), value);
    tap(inSheet(QStringLiteral("reason-") + reason));
    tap(inSheet(QStringLiteral("adjust-confirm")));
  }
};

TEST_F(BillScreenTest, DiscountAboveTheManagersLimitIsRefusedWithItsText) {
  openBillOn(kTable, QStringLiteral("p-latte"));
  // Replaces the owner signed in by SetUp, before the screen is built. It also empties the request
  // log, so the posts counted below are the screen's own.
  signInAs("manager@demo.example", "manager-demo-pass");
  showScreen();
  tap(find(QStringLiteral("discount-bill")));
  answerAdjustDialog(QStringLiteral("Kampanya"), QStringLiteral("25"));
  // The limit is 20 per cent, so 25 is refused. The post checked next shows that the refusal comes
  // from the server, not from a check in the dialog.
  EXPECT_TRUE(toastShown(text(u"bill.errors.discount_limit_exceeded", {{"max_pct", "20"}})));
  const auto posts = sent("POST", QStringLiteral("/sessions/*/discounts"));
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts.front().body,
            (Json{{"type", "percent"}, {"value", 25}, {"reason", "Kampanya"}, {"note", ""}}));
  // The refusal must leave the held bill as it was.
  EXPECT_EQ(heldBill().discountTotal(), 0);

  tap(find(QStringLiteral("discount-bill")));
  answerAdjustDialog(QStringLiteral("Kampanya"), QStringLiteral("20"));
  EXPECT_TRUE(toastShown(text(u"bill.discount_done")));
  // Exactly the limit is allowed: 20 per cent of the latte's 11000 is 2200.
  EXPECT_EQ(heldBill().discountTotal(), 2200);
}

TEST_F(BillScreenTest, CompOfALineAndItsRemoval) {
  openBillOn(kTable, QStringLiteral("p-latte"));
  openBillOn(kTable, QStringLiteral("p-espresso"));
  showScreen();
  const QString latte = lineOf("p-latte");
  tap(find(QStringLiteral("adjust-") + latte));
  // A line can be given away or discounted, so its button first opens a choice; the dialog with
  // the reasons comes after it.
  ASSERT_TRUE(testing_support::waitUntil([&] { return inSheet(QStringLiteral("choice-comp")); }));
  EXPECT_TRUE(inSheet(QStringLiteral("choice-discount")));
  tap(inSheet(QStringLiteral("choice-comp")));
  answerAdjustDialog(QStringLiteral("Personel"));
  EXPECT_TRUE(toastShown(text(u"bill.comp_done")));

  const auto comps = sent("POST", QStringLiteral("/order-items/%1/comp").arg(latte));
  ASSERT_EQ(comps.size(), 1u);
  EXPECT_EQ(comps.front().body, (Json{{"reason", "Personel"}, {"note", ""}}));
  // The bill was 11000 for the latte and 7000 for the espresso, 18000 together; with the latte
  // given away, 7000 is left.
  EXPECT_EQ(heldBill().total(), 7000);
  auto *row = find<BillItemRow>(QStringLiteral("line-") + latte);
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->details().startsWith(text(u"bill.comped")));
  EXPECT_FALSE(find(QStringLiteral("adjust-") + latte)) << "a comped line is not adjusted again";
  EXPECT_TRUE(find(QStringLiteral("adjust-") + lineOf("p-espresso")));

  ASSERT_EQ(heldBill().adjustments().size(), 1);
  // The id has to be read now: once the removal is through, the bill has no adjustment left to
  // read it from.
  const QString adjustment = heldBill().adjustments().first().id();
  tap(find(QStringLiteral("remove-") + adjustment));
  ASSERT_TRUE(testing_support::waitUntil([&] { return heldBill().adjustments().isEmpty(); }));
  EXPECT_EQ(sent("DELETE", QStringLiteral("/adjustments/") + adjustment).size(), 1u);
  // The held bill is already new here, but the rows are rebuilt from the event loop. Without this
  // pass the old remove button could still be found.
  QCoreApplication::processEvents();
  EXPECT_FALSE(find(QStringLiteral("remove-") + adjustment));
  EXPECT_TRUE(find(QStringLiteral("adjust-") + latte));
  EXPECT_EQ(heldBill().total(), 18000);
}

TEST_F(BillScreenTest, WaivingTheServiceChargeChangesTheTotal) {
  // The rate is changed on the server and then read again by the client, both before the screen is
  // built, so that bill and label start from the same 10 per cent.
  serverRules().bills.servicePct = 10;
  reloadSettings();
  openBillOn(kTable, QStringLiteral("p-latte"));
  showScreen();
  // 10 per cent of 11000 is 1100. With the charge the total is 12100, and waived it falls back to
  // 11000, as checked below.
  ASSERT_EQ(heldBill().serviceCharge(), 1100);
  EXPECT_EQ(find<QLabel>(QStringLiteral("service"))->text(),
            u'+' + formatMoney(screen.data(), 1100));
  tap(find(QStringLiteral("service-toggle")));
  ASSERT_TRUE(testing_support::waitUntil([&] { return heldBill().serviceWaived(); }));
  EXPECT_EQ(heldBill().total(), 11000);
  QCoreApplication::processEvents();
  // A waived charge shows a dash in place of an amount, not a zero.
  EXPECT_EQ(find<QLabel>(QStringLiteral("service"))->text(), QString(QChar(0x2014)));
  tap(find(QStringLiteral("service-toggle")));
  ASSERT_TRUE(testing_support::waitUntil([&] { return !heldBill().serviceWaived(); }));
  EXPECT_EQ(heldBill().total(), 12100);
  // One request for each tap, in the order of the taps: first waived, then charged again.
  const auto puts = sent("PUT", QStringLiteral("/sessions/*/service-charge"));
  ASSERT_EQ(puts.size(), 2u);
  EXPECT_EQ(puts[0].body, (Json{{"waived", true}}));
  EXPECT_EQ(puts[1].body, (Json{{"waived", false}}));
}

TEST_F(BillScreenTest, CancellingOneOfThreeOfALine) {
  openBillOn(kTable, QStringLiteral("p-latte"), 3);
  showScreen();
  const QString latte = lineOf("p-latte");
  tap(find(QStringLiteral("line-") + latte));
  ASSERT_TRUE(
      testing_support::waitUntil([&] { return inSheet(QStringLiteral("cancel-confirm")); }));
  auto *confirm = inSheet<GlassButton>(QStringLiteral("cancel-confirm"));
  // No reason has been given yet, so confirming is blocked; the checks below go from blanks to a
  // real reason.
  EXPECT_FALSE(confirm->isTapEnabled());
  type(inSheet<GlassTextField>(QStringLiteral("cancel-reason")), QStringLiteral("   "));
  EXPECT_FALSE(confirm->isTapEnabled()) << "blanks are no reason";
  // The line holds three, so the sheet asks how many to cancel.
  EXPECT_TRUE(inSheet(QStringLiteral("cancel-quantity")));
  // A ready-made reason fills the text field with its translated text, and that text, not the key,
  // is what the request carries.
  tap(inSheet(QStringLiteral("cancel-reason-wrong_entry")));
  EXPECT_EQ(inSheet<GlassTextField>(QStringLiteral("cancel-reason"))->text(),
            text(u"bill.reasons.wrong_entry"));
  tap(confirm);
  EXPECT_TRUE(toastShown(text(u"bill.cancelled")));
  const auto cancels = sent("POST", QStringLiteral("/order-items/%1/cancel").arg(latte));
  ASSERT_EQ(cancels.size(), 1u);
  // The quantity was left alone, so it goes out as its starting value, 1.
  EXPECT_EQ(cancels.front().body,
            (Json{{"reason", text(u"bill.reasons.wrong_entry").toStdString()}, {"quantity", 1}}));
  // Two of three lattes remain: 33000 less 11000 is 22000.
  EXPECT_EQ(heldBill().total(), 22000);
}

TEST_F(BillScreenTest, ReopeningAClosedBillBringsItBackOpenWithItsPaymentsReversed) {
  const QString session = openBillOn(kTable, QStringLiteral("p-latte"));
  showScreen();
  ASSERT_TRUE(screen->paymentPanel());
  // Closed by the other client, so the screen has to learn of it without any action of its own.
  testing_support::runTask(
      side->post(QStringLiteral("/sessions/%1/close").arg(session),
                 Json{{"payments", Json::array({Json{{"method", "card"}, {"amount", 11000}}})}}));
  ASSERT_TRUE(testing_support::waitUntil(
      [&] { return find<LastClosedBillCard>(QStringLiteral("last-closed")) != nullptr; }));
  // The button stays in the screen and is only hidden, which is why its visibility is checked and
  // not its absence.
  EXPECT_FALSE(find(QStringLiteral("add-order"))->isVisible());
  ReopenBillForm *form = find<LastClosedBillCard>(QStringLiteral("last-closed"))->reopenForm();
  ASSERT_TRUE(form);

  // The first tap only opens the reason field and sends nothing; the second tap, with a reason
  // typed, does the reopening.
  tap(form->button());
  EXPECT_TRUE(form->isReasonShown());
  EXPECT_FALSE(form->button()->isTapEnabled()) << "the reason comes first";
  EXPECT_TRUE(sent("POST", QStringLiteral("/sessions/*/reopen")).empty());
  type(form->reasonField(), QStringLiteral("Wrong table"));
  tap(form->button());
  EXPECT_TRUE(toastShown(text(u"bill.reopened")));
  const auto reopens = sent("POST", QStringLiteral("/sessions/%1/reopen").arg(session));
  ASSERT_EQ(reopens.size(), 1u);
  EXPECT_EQ(reopens.front().body, (Json{{"reason", "Wrong table"}}));

  ASSERT_TRUE(testing_support::waitUntil([&] { return screen->paymentPanel() != nullptr; }));
  const Bill reopened = heldBill();
  EXPECT_EQ(reopened.status(), BillStatus::open);
  // The card payment is kept and a second one of -11000 is added that points back to it, so the
  // two add up to zero and the history stays whole.
  ASSERT_EQ(reopened.payments().size(), 2);
  EXPECT_EQ(reopened.payments()[1].amount(), -11000);
  EXPECT_TRUE(reopened.payments()[1].reversalOf());
  EXPECT_TRUE(find(QStringLiteral("add-order"))->isVisible());
  EXPECT_FALSE(find(QStringLiteral("last-closed")));
}

// Every preparation pill reads as text does, queued ones (not tappable) included.
TEST_F(BillScreenTest, PreparationPillsReadInEveryLook) {
  const QString session = openBillOn(kTable, QStringLiteral("p-latte"));
  openBillOn(kTable, QStringLiteral("p-espresso"));
  openBillOn(kTable, QStringLiteral("p-tea"));
  // The screen does not exist yet, so the line ids come from the server. The latte becomes ready,
  // the tea is being prepared and the espresso stays queued: one pill of each kind.
  markReady(serverLineOf(session, "p-latte"));
  testing_support::runTask(side->post(
      QStringLiteral("/order-items/prep"),
      Json{{"item_ids", Json::array({serverLineOf(session, "p-tea").toStdString()})},
           {"status", "preparing"}}));
  // The checker builds the screens itself, so showScreen, which otherwise makes this call first,
  // is not used.
  drainEvents();
  QStringList low;
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) {
        return new BillScreen(scope, BillRouteArgs{kTable, QStringLiteral("Salon 1")});
      },
      {.translations = &scope.read<Translations>(),
       .prepare = [&](QWidget *built, const screen_check::ScreenLook &look) {
         QList<KitchenStatusBadge *> pills;
         // The list is filled inside the wait and used after it, so it holds the pills of the pass
         // that found all three. A failed assertion leaves only this lambda.
         ASSERT_TRUE(testing_support::waitUntil([&] {
           pills = built->findChildren<KitchenStatusBadge *>();
           return pills.size() == 3;
         }));
         QCoreApplication::processEvents();
         for (KitchenStatusBadge *pill : pills) {
           const std::optional<double> contrast = screen_check::lowestContrast(pill->pill());
           // A pill whose contrast could not be measured counts as unreadable and is listed with
           // 0.00. One at 4.49 is listed too, while 4.5 passes.
           if (!contrast || *contrast < 4.5)
             low << QStringLiteral("%1: %2 reads at %3:1")
                        .arg(look.name(), pill->accessibleName(),
                             QString::number(contrast.value_or(0), 'f', 2));
         }
       }});
  // Checked after all looks have run, so one failing run names each unreadable pill with its look.
  EXPECT_TRUE(low.isEmpty()) << low.join('\n').toStdString();
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(BillScreenTest, AReadyLineIsServedFromItsPillByAWaiterWithoutBillRights) {
  const QString session = openBillOn(kTable, QStringLiteral("p-latte"));
  openBillOn(kTable, QStringLiteral("p-espresso"));
  markReady(serverLineOf(session, "p-latte"));
  // The user keeps only the floor permission, so serving must not depend on rights over the bill.
  // Signing in after markReady also drops that request from the log, which leaves one move to
  // count below.
  signInAs("waiter@demo.example", "waiter-demo-pass", QStringList{"floor"});
  showScreen();
  const QString latte = lineOf("p-latte");
  const QString espresso = lineOf("p-espresso");
  ASSERT_TRUE(pillOf(latte) && pillOf(espresso));
  EXPECT_EQ(pillOf(latte)->accessibleName(), text(u"kitchen.ready_serve"));
  EXPECT_TRUE(pillOf(latte)->isTapEnabled());
  EXPECT_EQ(pillOf(espresso)->accessibleName(), text(u"kitchen.status_queued"));
  EXPECT_FALSE(pillOf(espresso)->isTapEnabled()) << "only a ready line is served";

  tap(pillOf(latte));
  EXPECT_TRUE(toastShown(text(u"kitchen.marked_served")));
  const auto moves = sent("POST", QStringLiteral("/order-items/prep"));
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves.front().body,
            (Json{{"item_ids", Json::array({latte.toStdString()})}, {"status", "served"}}));
  EXPECT_EQ(prepOf(heldBill(), latte), QStringLiteral("served"));
  // The served state is already held; this pass lets the row be rebuilt without its pill.
  QCoreApplication::processEvents();
  EXPECT_FALSE(pillOf(latte)) << "a served line shows no pill";
  ASSERT_TRUE(pillOf(espresso));
  // The pill sits inside a row that opens the cancel sheet when tapped, so a tap on the pill must
  // not reach the row as well.
  EXPECT_FALSE(sheetOpen()) << "serving is no cancel";
}

TEST_F(BillScreenTest, AFailedServeSaysWhyAndReloadsNothing) {
  const QString session = openBillOn(kTable, QStringLiteral("p-latte"));
  markReady(serverLineOf(session, "p-latte"));
  showScreen();
  const QString latte = lineOf("p-latte");
  // Armed after markReady, which posts to the same path and would otherwise use up the failure
  // meant for the tap.
  server.faults().failNext("POST", QStringLiteral("/order-items/prep"), 500,
                           QStringLiteral("internal"));
  // Loading the screen fetched the bill; clearing the log makes any fetch seen below one that the
  // failed tap caused.
  server.requestLog().clear();
  tap(pillOf(latte));
  ToastQueue &toasts = OverlayLayer::of(window.get()).toasts();
  // Waits for whatever toast comes first, as toastShown would need the exact error text.
  ASSERT_TRUE(testing_support::waitUntil([&] { return toasts.current() != nullptr; }));
  EXPECT_TRUE(toasts.current()->isError());
  EXPECT_NE(toasts.current()->message(), text(u"kitchen.marked_served"));
  EXPECT_TRUE(sent("GET", QStringLiteral("/tables/%1/session").arg(kTable)).empty());
  EXPECT_EQ(prepOf(heldBill(), latte), QStringLiteral("ready"));
  ASSERT_TRUE(pillOf(latte));
  // The pill is still ready and tappable, so the waiter can simply try again.
  EXPECT_TRUE(pillOf(latte)->isTapEnabled());
}

TEST_F(BillScreenTest, AReadyLineOfTheLastClosedBillIsServedAndItsCardFollows) {
  const QString session = openBillOn(kTable, QStringLiteral("p-latte"));
  markReady(serverLineOf(session, "p-latte"));
  showScreen();
  // Read while the bill is still open, from the held bill; after the close the line is followed
  // through the last closed bill instead.
  const QString latte = lineOf("p-latte");
  testing_support::runTask(
      side->post(QStringLiteral("/sessions/%1/close").arg(session),
                 Json{{"payments", Json::array({Json{{"method", "card"}, {"amount", 11000}}})}}));
  ASSERT_TRUE(testing_support::waitUntil([&] { return find(QStringLiteral("last-closed")); }));
  ASSERT_TRUE(pillOf(latte));
  ASSERT_TRUE(pillOf(latte)->isTapEnabled()) << "read-only lines can still be served";
  // The row no longer opens the cancel sheet, yet its pill still takes a tap: the two are enabled
  // separately.
  EXPECT_FALSE(find<BillItemRow>(QStringLiteral("line-") + latte)->isTapEnabled());

  tap(pillOf(latte));
  EXPECT_TRUE(toastShown(text(u"kitchen.marked_served")));
  // Asks for the closed bill anew on each call, so the wait below sees the update and not an old
  // copy. It may have no value, hence the check before it is read.
  const auto closed = [&] { return scope.read<LastClosedBillFamily>().current(kTable); };
  ASSERT_TRUE(testing_support::waitUntil(
      [&] { return closed() && prepOf(*closed(), latte) == QLatin1String("served"); }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(pillOf(latte));
  EXPECT_TRUE(find(QStringLiteral("last-closed"))) << "the card stays, with the served line";
}

// Tab starts at the back button and walks the bill and then the payment panel as they read,
// mirrored in Arabic.
TEST_F(BillScreenTest, TabFollowsTheReadingOrderOfTheBillAndPayment) {
  openBillOn(kTable, QStringLiteral("p-latte"));
  openBillOn(kTable, QStringLiteral("p-espresso"));
  Translations &translations = scope.read<Translations>();
  // Language and direction are set separately, and both before the screen is built, so it is laid
  // out mirrored from the start.
  translations.setAppLocale(QStringLiteral("ar"));
  window->setLayoutDirection(Qt::RightToLeft);
  showScreen();
  QTest::qWait(20);
  auto *back = window->findChild<GlassBackButton *>();
  ASSERT_TRUE(back);
  const QList<QWidget *> cycle = tab_walk::walk(screen, back);
  ASSERT_GE(cycle.size(), 4);
  PaymentPanel *panel = screen->paymentPanel();
  ASSERT_TRUE(panel);
  QList<QWidget *> inPanel;
  QList<QWidget *> beforePanel;
  // Splits the cycle in two while keeping its order, so each part can be checked on its own.
  for (QWidget *w : cycle) (panel->isAncestorOf(w) ? inPanel : beforePanel) << w;
  EXPECT_GE(inPanel.size(), 2);
  // The back button first, the bill's own controls next, the payment panel last.
  QStringList names;
  for (QWidget *w : cycle) names << tab_walk::nameOf(w);
  // Holds only if the panel's widgets come last and unbroken. With two widgets before the panel,
  // the cycle from its third entry on must be the panel's list; a panel widget visited too early
  // shifts the two apart.
  EXPECT_EQ(cycle.mid(beforePanel.size()), inPanel) << names.join(u'\n').toStdString();
  // An empty text means no break in the order; comparing it as a string makes a failure print
  // where the order breaks.
  EXPECT_EQ(tab_walk::readingBreak(screen, beforePanel).toStdString(), "");
  EXPECT_EQ(tab_walk::readingBreak(panel, inPanel).toStdString(), "");
}

TEST_F(BillScreenTest, ATableWithoutABillSaysSoAndOffersNoOrder) {
  // No bill was opened. The wait in showScreen still ends, because a table known to have no bill
  // is a loaded value too.
  showScreen();
  EXPECT_TRUE(find(QStringLiteral("none")));
  // The order button exists but is hidden, while the bill's info is not there at all.
  EXPECT_FALSE(find(QStringLiteral("add-order"))->isVisible());
  EXPECT_FALSE(find(QStringLiteral("info")));
}

// The same fixture with long product names switched on; here p-espresso is the long one. Its tests
// mostly let the checker build the screens, so the `screen` member stays empty.
class BillLongNamesTest : public BillScreenTest {
 protected:
  bool longNames() const override { return true; }
  // The long product twice with the longest note, and a latte; returns the session's id.
  QString orderLongLines() {
    // The fresh key makes each call an order of its own rather than a repeat of an earlier one.
    const Json order = testing_support::runTask(side->post(
      QStringLiteral("/tables/%1/orders").arg(kTable),
      Json{{"idempotency_key", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
           {"items", Json::array({Json{{"product_id", "p-espresso"},
                                       {"quantity", 2},
                                       {"note", screen_check::longNote().toStdString()}},
                                  Json{{"product_id", "p-latte"}, {"quantity", 1}}})}}));
    return QString::fromStdString(order["session"]["id"].get<std::string>());
  }
  // Stands in for the wait that showScreen does, since these tests never call it; the panel's
  // offers depend on these settings.
  bool settingsLoaded() {
    return testing_support::waitUntil(
        [&] { return scope.read<BusinessSettingsNotifier>().value().hasValue(); });
  }
  const BillRouteArgs longArgs{kTable, QStringLiteral("Garden terrace by the fountain, window 1")};
};

// The long product with the longest note, a comp and a discount; the payment panel with its
// methods and with the split form open (taller than the window: its blocks must not squeeze).
TEST_F(BillLongNamesTest, BillAndPaymentPassTheScreenCheck) {
  const QString session = orderLongLines();
  // Comp and discount are posted directly, as only the resulting bill matters here and no screen
  // is open to tap.
  testing_support::runTask(
      side->post(QStringLiteral("/order-items/%1/comp").arg(serverLineOf(session, "p-latte")),
                 Json{{"reason", "Personel"}, {"note", ""}}));
  testing_support::runTask(
      side->post(QStringLiteral("/sessions/%1/discounts").arg(session),
                 Json{{"type", "percent"}, {"value", 10}, {"reason", "Kampanya"}, {"note", ""}}));
  drainEvents();
  ASSERT_TRUE(settingsLoaded());
  const auto build = [&](const screen_check::ScreenLook &) {
    return new BillScreen(scope, longArgs);
  };
  const auto loaded = [&](QWidget *built) {
    // The cast is sound because the builder above returns nothing but bill screens.
    auto *bill = static_cast<BillScreen *>(built);
    return testing_support::waitUntil([&] {
      // Both are needed: the bill can be held before the screen has put up its panel.
      return scope.read<BillFamily>().of(kTable).value().hasValue() && bill->paymentPanel();
    });
  };
  QStringList failures = screen_check::checkScreen(
      build, {.translations = &scope.read<Translations>(),
              .prepare = [&](QWidget *built, const screen_check::ScreenLook &) {
                ASSERT_TRUE(loaded(built));
              }});
  // A second full round, this time with the split form opened in each screen before it is checked.
  failures << screen_check::checkScreen(
      build, {.translations = &scope.read<Translations>(),
              .prepare = [&](QWidget *built, const screen_check::ScreenLook &) {
                ASSERT_TRUE(loaded(built));
                auto *bill = static_cast<BillScreen *>(built);
                auto *methods = bill->findChild<SegmentedControl *>(QStringLiteral("methods"));
                ASSERT_TRUE(methods);
                // The cells follow the order of the draft's options, so the position of a method
                // there is the position of its cell. chooseMethod does the same but works on
                // `screen`, which is not set here.
                const qsizetype index =
                    bill->paymentPanel()->draft().options.indexOf(QStringLiteral("split"));
                const QList<Pressable *> cells = methods->findChildren<Pressable *>();
                ASSERT_TRUE(index >= 0 && index < cells.size());
                tap(cells.at(index));
                // The form appears after the tap, and checking before it is there would measure
                // the closed panel again.
                ASSERT_TRUE(testing_support::waitUntil([&] {
                  return bill->findChild<QWidget *>(QStringLiteral("split-method-cash"));
                }));
              }});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The sheets over the bill: cancelling the long line (its name in the title, the reasons, the
// quantity) and adjusting it (the reasons and the value field).
TEST_F(BillLongNamesTest, CancelAndAdjustSheetsPassTheScreenCheck) {
  const QString session = orderLongLines();
  drainEvents();
  ASSERT_TRUE(settingsLoaded());
  const QString line = serverLineOf(session, "p-espresso");
  QStringList failures;
  // The two prefixes name the two ways into a sheet from one line: its row opens the cancel sheet,
  // its adjust button the adjust sheet.
  for (const QString &opener : {QStringLiteral("line-"), QStringLiteral("adjust-")})
    failures << screen_check::checkScreen(
        [&](const screen_check::ScreenLook &) { return new BillScreen(scope, longArgs); },
        {.translations = &scope.read<Translations>(),
         .prepare = [&](QWidget *built, const screen_check::ScreenLook &) {
           QWidget *target = nullptr;
           ASSERT_TRUE(testing_support::waitUntil([&] {
             // Looked up again on each try, since a rebuild may replace the widget, and accepted
             // only once visible so that the tap can land.
             target = built->findChild<QWidget *>(opener + line);
             return target && target->isVisible();
           }));
           ASSERT_TRUE(screen_check::openSheet(built, [&] { tap(target); }));
         }});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// Narrow and in both directions the panel keeps what its texts are for: every method's name
// whole (on two lines when it must), the comp's amount after the long product's name, and
// the service rate's number with its per cent sign.
TEST_F(BillLongNamesTest, NarrowPanelKeepsMethodNamesAmountsAndRatesWhole) {
  serverRules().bills.servicePct = 10;
  reloadSettings();
  const QString session = openBillOn(kTable, QStringLiteral("p-espresso"));
  openBillOn(kTable, QStringLiteral("p-latte"));
  testing_support::runTask(
      side->post(QStringLiteral("/order-items/%1/comp").arg(serverLineOf(session, "p-espresso")),
                 Json{{"reason", "Personel"}, {"note", ""}}));
  drainEvents();
  const BillRouteArgs args{kTable, QStringLiteral("Garden terrace by the fountain, window 1")};
  // Joins the painted pieces with spaces, so a name broken over two lines reads as one again and
  // can be compared with the accessible name.
  const auto joined = [](QWidget *widget) {
    QStringList runs;
    for (const screen_check::PaintedText &run : screen_check::paintedTexts(widget))
      runs << run.text;
    return runs.join(u' ');
  };
  std::vector<screen_check::ScreenLook> looks(2);
  // Both looks are 480 wide and differ only in direction.
  looks[0].width = looks[1].width = 480;
  looks[1].direction = Qt::RightToLeft;
  // Counts the looks that got through all the checks. An assertion inside the lambda ends only
  // that look, and the count shows if one was skipped.
  int checked = 0;
  screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new BillScreen(scope, args); },
      {.translations = &scope.read<Translations>(),
       .prepare =
           [&](QWidget *built, const screen_check::ScreenLook &look) {
             auto *bill = static_cast<BillScreen *>(built);
             ASSERT_TRUE(testing_support::waitUntil([&] {
               return bill->paymentPanel() && heldBill().compTotal() > 0 &&
                      bill->findChild<QWidget *>(QStringLiteral("service-label"));
             }));
             QCoreApplication::processEvents();
             const std::string where = look.name().toStdString();
             auto *methods = bill->findChild<SegmentedControl *>(QStringLiteral("methods"));
             ASSERT_TRUE(methods);
             const QList<Pressable *> cells = methods->findChildren<Pressable *>();
             ASSERT_GE(cells.size(), 4);
             for (Pressable *cell : cells) {
               EXPECT_EQ(joined(cell).toStdString(), cell->accessibleName().toStdString()) << where;
               // An ellipsis would mean a shortened name; wrapping is allowed, cutting is not.
               EXPECT_FALSE(joined(cell).contains(QChar(0x2026))) << where;
             }
             GlassChip *comp = nullptr;
             for (GlassChip *chip : bill->findChildren<GlassChip *>())
               if (chip->accessibleName().contains(text(u"bill.comped"))) comp = chip;
             ASSERT_TRUE(comp) << where;
             const auto compRuns = screen_check::paintedTexts(comp);
             ASSERT_FALSE(compRuns.empty());
             // The amount must be whole at the end of the last painted piece, while the ellipsis
             // required below shows that the product's name was cut to make room for it.
             EXPECT_TRUE(
                 compRuns.back().text.trimmed().endsWith(formatMoney(comp, heldBill().compTotal())))
                 << where << ": " << joined(comp).toStdString();
             EXPECT_TRUE(joined(comp).contains(QChar(0x2026))) << where << ": the name gives way";
             ++checked;
           }},
      looks);
  EXPECT_EQ(checked, 2);
}

// The service rate never breaks from its per cent sign, in any language, however narrow.
TEST(ServiceChargeText, KeepsTheRateWithItsSign) {
  StateScope scope;
  Translations &t = scope.read<Translations>();
  for (const char *language : {"tr", "en", "es", "ar", "pt", "ru", "fr", "de", "zh", "ja"}) {
    t.setAppLocale(QString::fromLatin1(language));
    // The text is taken from each language, so word order and the place of the sign differ; the
    // test relies only on the figure and the sign being in it.
    const QString shown = t.text(TextKey(u"bill.service_charge"), {{QStringLiteral("pct"), "10"}});
    // The rate as the language writes its figures.
    const QString rate = QLocale(QString::fromLatin1(language)).toString(10);
    auto *label = bill_blocks::text(shown, TextRole::bodyMedium);
    QWidget window;
    label->setParent(&window);
    // The width the text would like on one line; the widths tried below are measured from it.
    const int whole = label->sizeHint().width();
    // One pixel too few is just enough to force a break, and two thirds forces a harder one. For a
    // label 150 wide that is 149 and 100.
    for (int width : {whole - 1, whole * 2 / 3}) {
      label->setFixedWidth(width);
      // No layout does this here, so the height for the narrow width has to be set by hand to give
      // the wrapped lines room.
      label->resize(width, label->heightForWidth(width));
      // Runs of one line may come from two fonts (Arabic digits, a Latin sign) whose tops
      // differ by a pixel or two; a line apart is a line height.
      std::optional<QRectF> rateRun, signRun;
      for (const screen_check::PaintedText &run : screen_check::paintedTexts(label)) {
        if (run.text.contains(rate)) rateRun = run.rect;
        if (run.text.contains(u'%')) signRun = run.rect;
      }
      ASSERT_TRUE(rateRun && signRun) << language;
      // On one line the centres are closer than half the smaller height. With heights of 20 and 18
      // the limit is 9: an offset of 2 between fonts passes, a whole line of about 20 fails.
      EXPECT_LT(std::abs(rateRun->center().y() - signRun->center().y()),
                std::min(rateRun->height(), signRun->height()) / 2)
          << language << " at " << width << ": " << shown.toStdString();
    }
  }
}

}  // namespace
