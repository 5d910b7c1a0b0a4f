#include "client_window.h"
#include "core/api/api_client.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "design/toggle_switch.h"
#include "features/bill/bill_screen.h"
#include "features/bill/payment_panel.h"
#include "features/bill/sessions_repository.h"
#include "features/floor/floor_screen.h"
#include "features/floor/floor_table_tile.h"
#include "features/floor/table_state.h"
#include "features/settings/business_settings_screen.h"
#include "models/print_to.h"
#include "printers.h"
#include "restaurant_fixture.h"
#include "run_task.h"
#include "shell/offline_banner.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing_support::runTask;
using testing_support::waitUntil;

namespace e2e_testing {
namespace {

constexpr DemoUser kOwnerUser{"owner@demo.example", "owner-demo-pass"};
const QString kSalonName = QStringLiteral("Salon 1");
constexpr qint64 kLattePrice = 11000;
// What another client may take to follow a change it is told of: the live reload's debounce
// and the reload itself, with no retry or poll behind it.
constexpr auto kFollowWithin = 3000ms;

// Two devices of the venue: the one that changes something and the one that must follow.
class VenueChangesFlowTest : public RestaurantFixture {
 protected:
  // A latte on the table through the waiter's client; the id of its bill.
  QString openBill(RestaurantClient &waiter) {
    Json item = {{"product_id", "p-latte"}, {"quantity", 1}, {"note", ""}};
    Json body = {{"idempotency_key", "venue-changes-order"}, {"items", Json::array({item})}};
    const Json placed =
        runTask(waiter.api().post(QStringLiteral("/tables/") + kTable + "/orders", body));
    return QString::fromStdString(placed["session"]["id"].get<std::string>());
  }
  static bool offered(const ClientWindow &window, const QString &method) {
    auto *bill = window.top<BillScreen>();
    return bill && bill->paymentPanel() && bill->paymentPanel()->draft().options.contains(method);
  }
  static QString serviceShown(const ClientWindow &window) {
    auto *label = window.find<QLabel>(QStringLiteral("service"));
    return label ? label->text() : QString();
  }
  static void type(GlassTextField *field, const QString &text) {
    ASSERT_TRUE(field);
    field->input()->selectAll();
    QTest::keyClick(field->input(), Qt::Key_Backspace);
    QTest::keyClicks(field->input(), text);
  }
  static bool tableIs(const ClientWindow &window, TableState state) {
    auto *floor = window.tab<FloorScreen>(AppRoute::FloorRoute);
    FloorTableTile *tile = floor ? floor->tileFor(kTable) : nullptr;
    return tile && tile->fields().status == state;
  }
};

TEST_F(VenueChangesFlowTest, AnOpenBillOnAnotherClientFollowsASettingsSaveAtOnce) {
  ClientWindow &waiter = openApp(kWaiter);
  ASSERT_FALSE(HasFatalFailure());
  openBill(waiter.client());
  ASSERT_TRUE(waiter.router().push(AppRoute::BillRoute, BillRouteArgs{kTable, kSalonName}));
  ASSERT_TRUE(waitUntil([&] { return offered(waiter, QStringLiteral("meal_voucher")); }));
  EXPECT_TRUE(serviceShown(waiter).isEmpty()) << "no service charge yet";

  ClientWindow &owner = openApp(kOwnerUser);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(owner.router().push(AppRoute::BusinessSettingsRoute));
  ASSERT_TRUE(owner.top<BusinessSettingsScreen>());
  ASSERT_TRUE(waitUntil([&] {
    auto *voucher = owner.find<ToggleSwitch>(QStringLiteral("method-meal_voucher"));
    return voucher && voucher->isChecked();
  }));

  // The voucher is no longer taken.
  ClientWindow::click(owner.find(QStringLiteral("method-meal_voucher")));
  ClientWindow::click(owner.find(QStringLiteral("save-payments")));
  ASSERT_TRUE(
      waitUntil([&] { return !offered(waiter, QStringLiteral("meal_voucher")); }, kFollowWithin))
      << "the waiter's bill still offers the voucher";
  EXPECT_TRUE(offered(waiter, QStringLiteral("cash")));

  // A service charge of ten per cent reaches the bill that is already open.
  ASSERT_TRUE(waitUntil([&] { return !owner.top<BusinessSettingsScreen>()->isBusy(); }));
  type(owner.find<GlassTextField>(QStringLiteral("rule-service")), QStringLiteral("10"));
  ClientWindow::click(owner.find(QStringLiteral("save-rules")));
  ASSERT_TRUE(waitUntil([&] { return !serviceShown(waiter).isEmpty(); }, kFollowWithin))
      << "the waiter's bill shows no service charge";
  // Ten per cent of the latte.
  EXPECT_TRUE(serviceShown(waiter).contains(QStringLiteral("11")))
      << serviceShown(waiter).toStdString();
  EXPECT_EQ(waiter.router().topRoute(), AppRoute::BillRoute) << "never left the bill";
}

TEST_F(VenueChangesFlowTest, AReopenedBillIsOpenOnAnotherFloorAtOnce) {
  ClientWindow &waiter = openApp(kWaiter);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(waitUntil([&] { return tableIs(waiter, TableState::free); }));
  const QString sessionId = openBill(waiter.client());
  ASSERT_TRUE(waitUntil([&] { return tableIs(waiter, TableState::occupied); }));

  Json cash = {{"method", "cash"}, {"amount", kLattePrice}};
  Json paid = {{"payments", Json::array({cash})}};
  runTask(waiter.client().api().post(QStringLiteral("/sessions/") + sessionId + "/close", paid));
  ASSERT_TRUE(waitUntil([&] { return tableIs(waiter, TableState::free); }));

  // The owner reopens it on another device, through the call the history's detail sheet makes.
  RestaurantClient &owner = signIn(kOwnerUser);
  ASSERT_FALSE(HasFatalFailure());
  const Result<Bill> reopened = runTask(owner.scope().read<SessionsRepository>().reopenSession(
      sessionId, QStringLiteral("Closed by mistake")));
  ASSERT_TRUE(reopened.isSuccess());
  EXPECT_TRUE(waitUntil([&] { return tableIs(waiter, TableState::occupied); }, kFollowWithin))
      << "the waiter's floor still shows the table free";
}

TEST_F(VenueChangesFlowTest, ABillOnScreenCatchesUpAtOnceWhenTheServerReturns) {
  ClientWindow &waiter = openApp(kWaiter);
  ASSERT_FALSE(HasFatalFailure());
  openBill(waiter.client());
  ASSERT_TRUE(waiter.router().push(AppRoute::BillRoute, BillRouteArgs{kTable, kSalonName}));
  BillNotifier &bill = waiter.client().bill(kTable);
  const auto total = [&] { return bill.heldBill() ? bill.heldBill()->total() : -1; };
  ASSERT_TRUE(waitUntil([&] { return total() == kLattePrice; }));
  const auto strip = [&] {
    auto *page = waiter.top<BillScreen>();
    return page ? page->findChild<OfflineBanner *>() : nullptr;
  };

  // The server goes away: the live channel drops and cannot come back.
  faults().failNext("POST", QStringLiteral("/realtime/ticket"), 503, QStringLiteral("unavailable"),
                    -1);
  ASSERT_GE(dropRealtimeSockets(), 1);
  ASSERT_TRUE(waitUntil([&] { return strip() && strip()->isOpen(); }))
      << "the bill page shows no offline strip";
  // Meanwhile another latte reaches the bill; no event can tell this client.
  Json item = {{"product_id", "p-latte"}, {"quantity", 1}, {"note", ""}};
  Json body = {{"idempotency_key", "venue-changes-while-away"}, {"items", Json::array({item})}};
  runTask(waiter.client().api().post(QStringLiteral("/tables/") + kTable + "/orders", body));
  QTest::qWait(300);
  ASSERT_EQ(total(), kLattePrice);

  // Back: the bill follows as soon as the channel is, without an event that names the table.
  faults().clear();
  ASSERT_TRUE(waitUntil([&] { return waiter.client().realtimeConnected(); }, 10s));
  EXPECT_TRUE(waitUntil([&] { return total() == 2 * kLattePrice; }, kFollowWithin))
      << "the bill still shows the figures from before the outage";
  EXPECT_TRUE(waitUntil([&] { return strip() && !strip()->isOpen(); }));
}

}  // namespace
// A tap on a table with a bill opens it with one read of the bill, its panel and last closed
// bill sharing it.
TEST_F(VenueChangesFlowTest, OpeningABillFromTheFloorReadsItOnce) {
  ClientWindow &waiter = openApp(kWaiter);
  ASSERT_FALSE(HasFatalFailure());
  openBill(waiter.client());
  ASSERT_TRUE(waitUntil([&] { return tableIs(waiter, TableState::occupied); }));
  QTest::qWait(300);  // the order's own event has been read
  log().clear();
  ClientWindow::click(waiter.tab<FloorScreen>(AppRoute::FloorRoute)->tileFor(kTable));
  ASSERT_EQ(waiter.router().topRoute(), AppRoute::BillRoute);
  ASSERT_TRUE(waitUntil([&] { return offered(waiter, QStringLiteral("cash")); }));
  QTest::qWait(300);
  EXPECT_EQ(log().count("GET", QStringLiteral("/tables/") + kTable + QStringLiteral("/session")),
            1);
}

}  // namespace e2e_testing
