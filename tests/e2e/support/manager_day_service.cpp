/*
 * Follows one order through two windows, from a free table to the closed bill. The waiter sends
 * it, the kitchen starts it, marks it ready and serves it, and the waiter then closes the bill
 * with cash and card. The steps must run in this order: the first ends on the bill page where the
 * last begins, and the kitchen works on the ticket the first one made. Faults on the wire are set
 * right before the request they should hit, and the final look at the server shows that they
 * neither doubled nor lost anything.
 */
#include "manager_day_fixture.h"

#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/money_text.h"
#include "features/bill/bill_screen.h"
#include "features/bill/payment_panel.h"
#include "features/floor/floor_table_tile.h"
#include "features/floor/table_state.h"
#include "features/kitchen/kitchen_screen.h"
#include "features/kitchen/kitchen_ticket_card.h"
#include "features/order/cart_panel.h"
#include "features/order/order_screen.h"
#include "features/order/product_tile.h"
#include "features/settings/business_settings_notifier.h"
#include "manager_day_names.h"
#include "printers.h"
#include "run_task.h"
#include "service_steps.h"
#include "window_steps.h"

using namespace std::chrono_literals;
using namespace e2e_testing::day;
using testing_support::waitUntil;

// The service: the new waiter's order at the new table, the kitchen, and the split close.
namespace e2e_testing {

void ManagerDayFixture::takeOrder(ClientWindow &waiter, ClientWindow &kitchen) {
  ASSERT_TRUE(
      waitUntil([&] { return tableShows(waiter, made.tableId, TableState::free); }, patience()))
      << "the new table is on the waiter's floor, free";
  // Starting from an empty board, the ticket and the single chime expected later can be put down
  // to this order.
  ASSERT_TRUE(waitUntil(
      [&] {
        auto *board = kitchen.tab<KitchenScreen>(AppRoute::KitchenRoute);
        return board && board->emptyState();
      },
      patience()))
      << "the kitchen's board starts empty";
  tap(tileOf(waiter, made.tableId));
  ASSERT_EQ(waiter.router().topRoute(), AppRoute::OrderRoute);
  auto *order = waiter.top<OrderScreen>();
  ASSERT_TRUE(order);
  ASSERT_TRUE(waitUntil([&] { return order->tileFor(made.productId) != nullptr; }, patience()))
      << "the new product is on the waiter's menu";
  // The owner's picture and the branch's price reach the waiter's menu.
  const ProductTile::Fields shown = order->tileFor(made.productId)->fields();
  EXPECT_EQ(shown.name, kProductName);
  EXPECT_EQ(shown.price, kBranchPrice);
  EXPECT_EQ(shown.imageUrl,
            std::optional<QString>(demoOf(*server).product(made.productId)->imageUrl));
  // The tile is fetched again for each tap, since the menu may redraw between them. Two taps make
  // one product with a count of 2, and 2 × 9000 gives the 18000 checked below.
  for (int i = 0; i < 2; ++i) tap(order->tileFor(made.productId));
  EXPECT_EQ(order->cart().value().count(), 2);
  EXPECT_EQ(order->cartPanel()->totalText()->amount(), kSubtotal) << "the branch's price";

  // The server keeps the order but its answer is lost, so the window cannot know that it
  // succeeded. The cart must survive, and the second send repeats the same lines; `closeWithSplit`
  // later proves that only one order came of it.
  if (GetParam().loseOrderAnswer) {
    // Every attempt dropped, Qt's own resend included; cleared before the waiter tries again.
    faults().dropAfterCommit("POST", QStringLiteral("/tables/*/orders"), -1);
    tap(order->cartPanel()->sendButton());
    ASSERT_TRUE(waitUntil(
        [&] { return waiter.toastShown(waiter.text(TextKey(u"order.retry_offline"))); }, 30s));
    EXPECT_EQ(order->cart().value().count(), 2) << "the unconfirmed lines stay in the cart";
    // Clearing removes all faults, including the delay of a slow wire, which is therefore set
    // again.
    faults().clear();
    slowTheWire();
  }
  const qsizetype toasts = waiter.toasts().size();
  tap(order->cartPanel()->sendButton());
  ASSERT_TRUE(waitForToast(waiter, toasts, TextKey(u"order.sent")));
  EXPECT_EQ(order->cart().value().count(), 0);
  ASSERT_TRUE(waitUntil([&] { return ticketOf(kitchen, kTableName) != nullptr; }, patience()))
      << "the kitchen's board shows the order";
  // Exactly one chime, even when the order was sent twice.
  EXPECT_TRUE(waitUntil([&] { return kitchen.client().chimes() == 1; }, patience()));
  tap(order->viewBillButton());
  ASSERT_EQ(waiter.router().topRoute(), AppRoute::BillRoute);
}

// Looks the ticket up again after every tap, because the board may replace the card when the state
// changes; the first pointer is not used past the start tap.
void ManagerDayFixture::moveThroughTheKitchen(ClientWindow &kitchen, ClientWindow &waiter) {
  KitchenTicketCard *card = ticketOf(kitchen, kTableName);
  ASSERT_TRUE(card);
  // The card offers its start action either as a button with text or as an icon button. The cast
  // gives both branches one common type.
  tap(card->startButton() ? static_cast<QWidget *>(card->startButton()) : card->startIconButton());
  ASSERT_TRUE(waitUntil(
      [&] {
        KitchenTicketCard *now = ticketOf(kitchen, kTableName);
        return now && now->allReadyButton() && now->allReadyButton()->isTapEnabled();
      },
      patience()));
  // Counted before the ready tap, so chimes the waiter heard earlier do not matter and just one
  // more is expected.
  const qsizetype chimes = waiter.client().chimes();
  const QString readyNotice =
      waiter
          .text(TextKey(u"kitchen.ready_toast"),
                {{QStringLiteral("items"), QStringLiteral("2× ") + kProductName},
                 {QStringLiteral("table"), kTableName}})
          .trimmed();
  tap(ticketOf(kitchen, kTableName)->allReadyButton());
  EXPECT_TRUE(waitUntil([&] { return waiter.client().chimes() == chimes + 1; }, patience()))
      << "the waiter hears that the order is ready";
  EXPECT_TRUE(waitUntil([&] { return waiter.toastShown(readyNotice); }, patience()))
      << "expected " << readyNotice.toStdString() << "; shown "
      << waiter.toasts().join(QStringLiteral(" | ")).toStdString();
  ASSERT_TRUE(waitUntil(
      [&] {
        KitchenTicketCard *now = ticketOf(kitchen, kTableName);
        return now && now->servedButton();
      },
      patience()));
  tap(ticketOf(kitchen, kTableName)->servedButton());
  EXPECT_TRUE(waitUntil([&] { return ticketOf(kitchen, kTableName) == nullptr; }, patience()))
      << "served tickets leave the board";
}

void ManagerDayFixture::closeWithSplit(ClientWindow &waiter) {
  auto *bill = waiter.top<BillScreen>();
  ASSERT_TRUE(bill);
  // The bill may still be loading, so the wait is for the full sum: 18000 for the pastry and 1800
  // for service make 19800.
  ASSERT_TRUE(
      waitUntil([&] { return bill->paymentPanel() && bill->paymentPanel()->draft().due == kTotal; },
                patience()))
      << "the bill is due with its service charge";
  EXPECT_TRUE(waiter.client()
                  .stateScope()
                  .read<BusinessSettingsNotifier>()
                  .settings()
                  .bills()
                  .reasons()
                  .contains(kReason))
      << "the owner's new reason is offered on the waiter's bill";
  const std::optional<Bill> held = waiter.client().bill(made.tableId).heldBill();
  ASSERT_TRUE(held);
  // Noted while the bill is still held for the table; the checks below and the evening's steps
  // find the session by this id.
  made.sessionId = held->id();
  choosePaymentOption(waiter, QStringLiteral("split"));
  ASSERT_FALSE(HasFatalFailure());
  addSplitLine(waiter, "cash", QStringLiteral("100"));
  // The amount is left empty, and the card line is expected to take what the cash leaves: 19800 -
  // 10000 = 9800.
  addSplitLine(waiter, "card", QString());
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(waiter.top<BillScreen>()->paymentPanel()->splitLines(),
            (QList<Payment>{Payment({QStringLiteral("cash"), kCash, {}, {}}),
                            Payment({QStringLiteral("card"), kTotal - kCash, {}, {}})}));
  // Set just before the tap so that the one refusal falls on the close itself. The window has to
  // get over it unaided, as the closing toast is still expected.
  if (GetParam().refuseAccessOnce)
    faults().failNext("POST", QStringLiteral("/sessions/*/close"), 401,
                      QStringLiteral("unauthorized"));
  const qsizetype toasts = waiter.toasts().size();
  tap(waiter.find(QStringLiteral("close-bill")));
  ASSERT_TRUE(waitForToast(waiter, toasts, TextKey(u"bill.closed")));
  EXPECT_TRUE(waitUntil([&] {
    return waiter.router().stack() == QList<AppRoute>{AppRoute::HomeShellRoute};
  })) << "closing returns to the floor";

  const Json closed = sessionOnServer(made.sessionId);
  EXPECT_EQ(closed["status"], "closed");
  EXPECT_EQ(closed["order_count"], 1) << "one order, however often it was sent";
  EXPECT_EQ(closed["total"], kTotal);
  std::vector<std::pair<std::string, qint64>> payments;
  // A missing field reads as an empty method or a zero amount, so an incomplete answer shows up as
  // a difference in the comparison. The order of the payments counts too.
  for (const Json &payment : closed.value("payments", Json::array()))
    payments.emplace_back(payment.value("method", ""), payment.value("amount", qint64(0)));
  EXPECT_EQ(payments, (std::vector<std::pair<std::string, qint64>>{{"cash", kCash},
                                                                   {"card", kTotal - kCash}}));
  // Quantities are added up over the lines, so one line of two and two lines of one are equally
  // good.
  qint64 baklavas = 0;
  for (const Json &item : closed.value("items", Json::array()))
    if (item.value("product_id", "") == made.productId.toStdString())
      baklavas += item.value("quantity", qint64(0));
  EXPECT_EQ(baklavas, 2);
}

}  // namespace e2e_testing
