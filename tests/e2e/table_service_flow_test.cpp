/*
 * Runs one restaurant visit end to end through three client windows (waiter, kitchen and manager)
 * against the fixture's server: order, preparation, serving, split payment and closing. The same
 * flow is run for each set of wire faults, and the expected results are equal except for the
 * number of sign-in renewals. Each step clicks in one window and then polls another until the
 * change has travelled there, so the steps depend on their order. The helpers above the test read
 * what the widgets show or what the server's JSON holds, which lets the end of the test compare
 * screens and server separately.
 */
#include "client_window.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "design/money_text.h"
#include "design/pressable.h"
#include "design/segmented_control.h"
#include "features/bill/bill_item_row.h"
#include "features/bill/bill_screen.h"
#include "features/bill/payment_panel.h"
#include "features/floor/floor_screen.h"
#include "features/floor/floor_summary_strip.h"
#include "features/floor/floor_table_tile.h"
#include "features/floor/stat_tile.h"
#include "features/kitchen/kitchen_item_row.h"
#include "features/kitchen/kitchen_screen.h"
#include "features/kitchen/kitchen_ticket_card.h"
#include "features/order/cart_panel.h"
#include "features/order/order_screen.h"
#include "features/order/product_tile.h"
#include "models/print_to.h"
#include "printers.h"
#include "process_memory.h"
#include "restaurant_fixture.h"
#include "run_task.h"
#include "service_steps.h"
#include "shell/home_shell_page.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <ostream>

using namespace std::chrono_literals;
using testing_support::waitUntil;

namespace e2e_testing {
namespace {

// What goes wrong on the wire while the flow runs; none of it may change the outcome.
struct WireFaults {
  // Becomes the suffix of the test's name through the generator at the end of the file, so it may
  // hold only characters googletest accepts there: letters, digits and underscores.
  const char *name;
  bool slowEveryFifth = false;    // every fifth request answered 2 s late
  bool loseOrderAnswer = false;   // the order is placed, its answer never arrives
  bool refuseAccessOnce = false;  // one 401 that a renewal of the sign-in mends
  bool dropSockets = false;       // every realtime socket cut once, mid-flow
};

// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// WireFaults.
void PrintTo(const WireFaults &faults, std::ostream *os) {
  *os << faults.name;
}

const WireFaults kCalm{"Calm"};
// The flags are set by position, so reordering the fields of WireFaults would silently change
// which fault each one switches on.
const WireFaults kStorm{"Storm", true, true, true, true};

const QString kEspresso = QStringLiteral("p-espresso");
const QString kLatte = QStringLiteral("p-latte");
const QString kSimit = QStringLiteral("p-simit");
const QString kTableName = QStringLiteral("Salon 1");
// Two espressos, a latte and a simit with cheese.
constexpr qint64 kTotal = 2 * 7000 + 11000 + 9500;
// In minor units: 200.00 of the bill's 345.00 (14000 + 11000 + 9500 = 34500), which leaves 14500
// for the card.
constexpr qint64 kCash = 20000;

// A line of the bill as the waiter's bill screen shows it.
struct ShownLine {
  QString id;
  QString productId;
  qint64 quantity = 0;
  QString badge;  // the preparation pill's text; empty once served
};

// Gives an empty list when the bill is not the top page, so callers can poll it while pages
// change. The values are gathered afresh on each call and no row pointer is kept, because a reload
// may replace the rows.
QList<ShownLine> linesShown(const ClientWindow &window) {
  QList<ShownLine> lines;
  auto *screen = window.top<BillScreen>();
  if (!screen) return lines;
  for (BillItemRow *row : screen->findChildren<BillItemRow *>()) {
    const BillItem &item = row->item();
    // The pill is found by an object name built from the item's id. A line without a pill gets an
    // empty badge, which is how a served line is recognised.
    auto *badge = row->findChild<QWidget *>(QStringLiteral("prep-") + item.id());
    lines.append({item.id(), item.productId(), item.quantity(),
                  badge ? badge->accessibleName() : QString()});
  }
  return lines;
}

bool everyLineShows(const ClientWindow &window, const QString &badge) {
  const QList<ShownLine> lines = linesShown(window);
  // Three lines, not four pieces: the two espressos share one line. Without this check an empty
  // list would pass for any badge, and the wait for served lines, which asks for an empty badge,
  // would succeed even with no bill on screen.
  if (lines.size() != 3) return false;
  for (const ShownLine &line : lines)
    if (line.badge != badge) return false;
  return true;
}

std::map<QString, qint64> quantitiesShown(const ClientWindow &window) {
  std::map<QString, qint64> quantities;
  // Adds up instead of assigning, so a product spread over several rows still gives its full
  // quantity; a new key starts at zero.
  for (const ShownLine &line : linesShown(window)) quantities[line.productId] += line.quantity;
  return quantities;
}

// Leaves out cancelled items; an item without a status counts as live. Quantities are summed per
// product, so an order stored twice would show up as 4 espressos instead of 2.
std::map<std::string, qint64> quantitiesByProduct(const Json &bill) {
  std::map<std::string, qint64> lines;
  for (const Json &item : bill.value("items", Json::array()))
    if (item.value("status", "") != "cancelled")
      lines[item["product_id"].get<std::string>()] += item["quantity"].get<qint64>();
  return lines;
}

// Keeps the order in which the server lists the payments, so a comparison with this result also
// checks that cash comes before card.
std::vector<std::pair<std::string, qint64>> paymentsOf(const Json &bill) {
  std::vector<std::pair<std::string, qint64>> payments;
  for (const Json &payment : bill.value("payments", Json::array()))
    payments.emplace_back(payment.value("method", ""), payment.value("amount", qint64(0)));
  return payments;
}

// The revenue figure of the floor's summary strip, as painted.
QString revenueShown(const ClientWindow &window) {
  // An empty string stands for "not shown yet", which lets callers poll. Visibility is asked
  // relative to the floor, so the strip counts as shown even while the floor itself is hidden.
  auto *floor = window.tab<FloorScreen>(AppRoute::FloorRoute);
  FloorSummaryStrip *strip = floor ? floor->summaryStrip() : nullptr;
  if (!strip || !strip->isVisibleTo(floor) || strip->tiles().isEmpty()) return {};
  // The revenue is taken to be the first tile; a change in the order of the tiles has to be
  // followed here.
  return strip->tiles().first()->value();
}

class TableServiceFlowTest : public RestaurantFixture,
                             public ::testing::WithParamInterface<WireFaults> {
 protected:
  // Waits that span several requests allow for the held answers of a slow wire.
  std::chrono::milliseconds patience() const { return GetParam().slowEveryFifth ? 20s : 5s; }
  // Does nothing on a calm wire. Clearing the faults removes this delay too, so it must be called
  // again after each clear that happens mid-flow.
  void slowTheWire() {
    if (GetParam().slowEveryFifth) faults().delayEvery("*", QStringLiteral("/**"), 5, 2s);
  }
};

TEST_P(TableServiceFlowTest, OrderTravelsFromTableToKitchenAndIsPaidOnce) {
  const WireFaults wire = GetParam();
  // The waiter may work the floor and close bills; the kitchen sees only its board; the
  // manager's floor carries today's figures, which need the reports right.
  ClientWindow &waiter = openApp(kWaiter);
  // A fatal assertion inside a helper ends only that helper, so the test has to stop itself before
  // it uses a window that failed to open.
  ASSERT_FALSE(HasFatalFailure());
  ClientWindow &kitchen = openApp(kKitchen);
  ASSERT_FALSE(HasFatalFailure());
  ClientWindow &manager = openApp(kManager);
  ASSERT_FALSE(HasFatalFailure());

  EXPECT_EQ(waiter.shell()->currentTab(), AppRoute::FloorRoute);
  EXPECT_EQ(kitchen.shell()->currentTab(), AppRoute::KitchenRoute);
  // The tile is looked up on every poll because it may not exist until the tables have loaded.
  ASSERT_TRUE(waitUntil([&] {
    FloorTableTile *tile = tileOf(waiter, kTable);
    return tile && tile->fields().status == TableState::free;
  })) << "the table starts free";
  ASSERT_TRUE(waitUntil([&] {
    auto *board = kitchen.tab<KitchenScreen>(AppRoute::KitchenRoute);
    return board && board->emptyState();
  })) << "the kitchen's board starts empty";
  FloorSummaryNotifier &summary = manager.client().floorSummary(kBranch);
  // Both conditions are needed: the value is dereferenced just below, and the painted figure is
  // compared with it.
  ASSERT_TRUE(
      waitUntil([&] { return summary.value().hasValue() && !revenueShown(manager).isEmpty(); }));
  // A copy, not a reference: the notifier's value moves on when the bill is closed, and the
  // expected revenue is worked out from this starting point.
  const DailyReport before = *summary.value().valueOrNull();
  auto *managerFloor = manager.tab<FloorScreen>(AppRoute::FloorRoute);
  EXPECT_EQ(revenueShown(manager), formatMoney(managerFloor, before.revenue(), before.currency()));

  const qint64 memoryStart = residentKiB();
  // The counts at the end, including that of the renewals, start from here, so the requests made
  // while the apps opened are left out.
  log().clear();
  slowTheWire();

  // The waiter opens the table from the floor and takes three products from the menu.
  ClientWindow::click(tileOf(waiter, kTable));
  ASSERT_EQ(waiter.router().topRoute(), AppRoute::OrderRoute);
  auto *order = waiter.top<OrderScreen>();
  ASSERT_TRUE(order);
  ASSERT_TRUE(waitUntil([&] { return order->tileFor(kSimit) != nullptr; }, patience()));
  // The espresso is tapped twice, which makes four pieces in the cart but only three lines later
  // on.
  for (const QString &product : {kEspresso, kEspresso, kLatte, kSimit})
    ClientWindow::click(order->tileFor(product));
  EXPECT_EQ(order->cart().value().count(), 4);
  EXPECT_EQ(order->cartPanel()->totalText()->amount(), kTotal);

  // The server commits the order although the waiter never hears of it. The second send below
  // therefore repeats an order that already exists, and the checks on the server at the end prove
  // that it was not placed again.
  if (wire.loseOrderAnswer) {
    // Every attempt dropped, Qt's own resend included; cleared before the waiter tries again.
    faults().dropAfterCommit("POST", QStringLiteral("/tables/*/orders"), -1);
    ClientWindow::click(order->cartPanel()->sendButton());
    ASSERT_TRUE(waitUntil(
        [&] { return waiter.toastShown(waiter.text(TextKey(u"order.retry_offline"))); }, 30s));
    EXPECT_EQ(order->cart().value().count(), 4) << "the unconfirmed lines stay in the cart";
    faults().clear();
    // The clear above also lifted the delay on every fifth request, so it is set up again for the
    // rest of the flow.
    slowTheWire();
  }
  ClientWindow::click(order->cartPanel()->sendButton());
  ASSERT_TRUE(
      waitUntil([&] { return waiter.toastShown(waiter.text(TextKey(u"order.sent"))); }, 30s));
  // The cart empties only once the order is confirmed; after the lost answer it still held all
  // four pieces.
  EXPECT_EQ(order->cart().value().count(), 0);

  // The kitchen's board shows the new ticket with its three lines and chimes once.
  ASSERT_TRUE(waitUntil([&] { return ticketOf(kitchen, kTableName) != nullptr; }, patience()));
  EXPECT_EQ(ticketOf(kitchen, kTableName)->findChildren<KitchenItemRow *>().size(), 3);
  EXPECT_TRUE(waitUntil([&] { return kitchen.client().chimes() == 1; }, patience()));

  // The sockets are cut after the ticket has arrived and before any change of its state, so the
  // updates that follow have to reach clients that have reconnected.
  if (wire.dropSockets) {
    ASSERT_TRUE(dropSocketsAndAwaitReconnects(patience())) << "every client reconnects by itself";
  }

  // The waiter follows the bill; the floor behind it shows the table taken.
  ClientWindow::click(order->viewBillButton());
  ASSERT_EQ(waiter.router().topRoute(), AppRoute::BillRoute);
  ASSERT_TRUE(waitUntil(
      [&] { return everyLineShows(waiter, waiter.text(TextKey(u"kitchen.status_queued"))); },
      patience()));
  EXPECT_EQ(quantitiesShown(waiter),
            (std::map<QString, qint64>{{kEspresso, 2}, {kLatte, 1}, {kSimit, 1}}));
  EXPECT_TRUE(waitUntil(
      [&] {
        // The floor tab is read while the bill page lies on top of it, so this also shows that a
        // covered floor keeps following events.
        FloorTableTile *tile = tileOf(waiter, kTable);
        return tile && tile->fields().status == TableState::occupied &&
               tile->fields().total == kTotal;
      },
      patience()))
      << "the floor shows the table occupied";

  // The kitchen starts the ticket: the waiter's bill follows.
  KitchenTicketCard *card = ticketOf(kitchen, kTableName);
  ASSERT_TRUE(card);
  // The card may offer its start button with a label or as an icon only. The cast gives both
  // branches of the conditional one common pointer type.
  ClientWindow::click(card->startButton() ? static_cast<QWidget *>(card->startButton())
                                          : card->startIconButton());
  EXPECT_TRUE(waitUntil(
      [&] { return everyLineShows(waiter, waiter.text(TextKey(u"kitchen.status_preparing"))); },
      patience()));

  // All ready: the waiter hears the chime and reads which items wait at which table.
  QStringList readyItems;
  // Builds the text the toast must carry, in the ticket's own order, with parts such as "2× "
  // followed by the product name. It is read before the ticket is marked ready and served, since a
  // served ticket leaves the board.
  for (const KitchenItem &item : ticketOf(kitchen, kTableName)->ticket().items())
    readyItems << QString::number(item.quantity()) + QStringLiteral("× ") + item.productName();
  const QString readyNotice =
      waiter
          .text(TextKey(u"kitchen.ready_toast"),
                {{QStringLiteral("items"), readyItems.join(QStringLiteral(", "))},
                 {QStringLiteral("table"), kTableName}})
          .trimmed();
  ASSERT_TRUE(waitUntil(
      [&] {
        // The card is fetched anew on each poll, as an update may rebuild it, and the click waits
        // until the button accepts taps; an earlier click could be lost.
        KitchenTicketCard *now = ticketOf(kitchen, kTableName);
        return now && now->allReadyButton() && now->allReadyButton()->isTapEnabled();
      },
      patience()));
  ClientWindow::click(ticketOf(kitchen, kTableName)->allReadyButton());
  EXPECT_TRUE(waitUntil([&] { return waiter.toastShown(readyNotice); }, patience()))
      << "expected " << readyNotice.toStdString() << "; shown "
      << waiter.toasts().join(QStringLiteral(" | ")).toStdString();
  // An exact count over the flow so far: neither the new order nor the start of preparation may
  // chime for the waiter.
  EXPECT_EQ(waiter.client().chimes(), 1);
  EXPECT_TRUE(waitUntil(
      [&] { return everyLineShows(waiter, waiter.text(TextKey(u"kitchen.ready_serve"))); },
      patience()));

  // Served: the ticket leaves the board and the bill's lines carry no state any more.
  ASSERT_TRUE(waitUntil(
      [&] {
        KitchenTicketCard *now = ticketOf(kitchen, kTableName);
        return now && now->servedButton();
      },
      patience()));
  ClientWindow::click(ticketOf(kitchen, kTableName)->servedButton());
  EXPECT_TRUE(waitUntil([&] { return ticketOf(kitchen, kTableName) == nullptr; }, patience()))
      << "served tickets leave the board";
  // An empty badge matches lines without a pill; all three lines must still be there.
  EXPECT_TRUE(waitUntil([&] { return everyLineShows(waiter, QString()); }, patience()));
  // Checked only after the waiter has had the notice and the ticket is gone, so a notice sent to
  // the kitchen as well would have had time to appear.
  EXPECT_FALSE(kitchen.toastShown(readyNotice)) << "the kitchen gets no ready notice";

  // The waiter splits the bill: 200.00 in cash, the rest on card.
  auto *bill = waiter.top<BillScreen>();
  ASSERT_TRUE(bill && bill->paymentPanel());
  EXPECT_EQ(bill->paymentPanel()->draft().due, kTotal);
  choosePaymentOption(waiter, QStringLiteral("split"));
  ASSERT_FALSE(HasFatalFailure());
  addSplitLine(waiter, "cash", QStringLiteral("200"));
  // The empty amount makes the card line take what remains: 34500 - 20000 = 14500, as the
  // comparison below confirms.
  addSplitLine(waiter, "card", QString());
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(bill->paymentPanel()->splitLines(),
            (QList<Payment>{Payment({QStringLiteral("cash"), kCash, {}, {}}),
                            Payment({QStringLiteral("card"), kTotal - kCash, {}, {}})}));
  // Armed just before the click, so the refused request is the close itself. The client has to
  // renew its sign-in and send the close again without the waiter doing anything.
  if (wire.refuseAccessOnce)
    faults().failNext("POST", QStringLiteral("/sessions/*/close"), 401,
                      QStringLiteral("unauthorized"));
  // Read before closing, because the table no longer holds this bill afterwards and the id is
  // needed to look the session up on the server.
  const std::optional<Bill> held = waiter.client().bill(kTable).heldBill();
  ASSERT_TRUE(held);
  const QString sessionId = held->id();
  ClientWindow::click(waiter.find(QStringLiteral("close-bill")));
  ASSERT_TRUE(
      waitUntil([&] { return waiter.toastShown(waiter.text(TextKey(u"bill.closed"))); }, 30s));
  // Compares the whole stack, so the order page underneath the bill has to be gone too, not just
  // the bill.
  EXPECT_TRUE(waitUntil([&] {
    return waiter.router().stack() == QList<AppRoute>{AppRoute::HomeShellRoute};
  })) << "closing returns to the floor";

  // The floor shows the table free; the manager's figures count the bill, not twice.
  EXPECT_TRUE(waitUntil(
      [&] {
        FloorTableTile *tile = tileOf(waiter, kTable);
        return tile && tile->fields().status == TableState::free;
      },
      patience()))
      << "the floor shows the table free";
  // Exactly one bill more than at the start: 34500 on top of the earlier revenue, formatted the
  // same way as the strip's figure.
  const QString revenueAfter =
      formatMoney(managerFloor, before.revenue() + kTotal, before.currency());
  EXPECT_TRUE(waitUntil([&] { return revenueShown(manager) == revenueAfter; }, patience()))
      << "revenue shown " << revenueShown(manager).toStdString() << ", expected "
      << revenueAfter.toStdString();

  // The server holds one order with every line once and the money as paid.
  const Json onServer = sessionOnServer(sessionId);
  // One session with one order rules out a duplicate from the repeated send; the quantities, total
  // and payments that follow check what is in it.
  EXPECT_EQ(sessionsOnServer(kTable), 1);
  EXPECT_EQ(onServer["order_count"], 1);
  EXPECT_EQ(onServer["status"], "closed");
  EXPECT_EQ(quantitiesByProduct(onServer),
            (std::map<std::string, qint64>{{"p-espresso", 2}, {"p-latte", 1}, {"p-simit", 1}}));
  EXPECT_EQ(onServer["total"], kTotal);
  EXPECT_EQ(paymentsOf(onServer), (std::vector<std::pair<std::string, qint64>>{
                                      {"cash", kCash}, {"card", kTotal - kCash}}))
      << onServer["payments"].dump();

  for (auto &client : clients) {
    EXPECT_TRUE(client->signedIn());
    // Being signed in at the end would not reveal a sign-out that was followed by a new sign-in,
    // so the client's history is checked as well.
    EXPECT_FALSE(client->everSignedOut());
  }
  const qsizetype renewals = requests("POST", QStringLiteral("/auth/refresh"));
  // More than one renewal would mean that clients renew without need or that the retried close was
  // refused again.
  EXPECT_EQ(renewals, wire.refuseAccessOnce ? 1 : 0) << "one renewal mends the refused access";

  const qint64 memoryEnd = residentKiB();
  // These figures are printed for comparison between runs and are not judged here. The casts match
  // the differing integer types to the %lld conversions.
  std::printf(
      "[ figures  ] %s: %zu requests, %lld order posts, %lld renewals; reloads: %lld kitchen "
      "board, %lld floor tables, %lld bill, %lld summary; chimes: kitchen %d, waiter %d; "
      "memory %lld KiB -> %lld KiB\n",
      wire.name, log().entries().size(),
      static_cast<long long>(requests("POST", QStringLiteral("/tables/*/orders"))),
      static_cast<long long>(renewals),
      static_cast<long long>(requests("GET", QStringLiteral("/branches/b-hall/kitchen"))),
      static_cast<long long>(requests("GET", QStringLiteral("/branches/b-hall/tables"))),
      static_cast<long long>(requests("GET", QStringLiteral("/tables/t-h1/session"))),
      static_cast<long long>(requests("GET", QStringLiteral("/reports/daily"))),
      kitchen.client().chimes(), waiter.client().chimes(), static_cast<long long>(memoryStart),
      static_cast<long long>(memoryEnd));
}

// Runs the flow once per wire, with names ending in /Calm and /Storm, so either can be picked with
// a test filter.
INSTANTIATE_TEST_SUITE_P(Wire, TableServiceFlowTest, ::testing::Values(kCalm, kStorm),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e_testing
