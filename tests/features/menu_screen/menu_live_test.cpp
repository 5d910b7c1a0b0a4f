/*
 * Changes one product three times through the manager's menu page and checks after each change
 * that a second signed-in client's order screen follows. The fixture supplies the server and the
 * manager's window, while the second client reaches the same server through a scope of its own.
 * Each step acts in the manager's window, then polls the other screen's tile, because the news
 * arrives asynchronously. The request log is cleared before the first change, so its final count
 * covers only what the changes caused.
 */
#include "core/api/api_client.h"
#include "core/auth/auth_notifier.h"
#include "core/realtime/realtime_client.h"
#include "core/storage/token_store.h"
#include "design/glass_text_field.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/toggle_switch.h"
#include "features/floor/live_reload_delays.h"
#include "features/menu/branch_price_dialog.h"
#include "features/menu/branch_price_tag.h"
#include "features/menu/product_editor.h"
#include "features/order/order_screen.h"
#include "features/order/product_tile.h"
#include "menu_screen_fixture.h"
#include "run_task.h"

#include <QLineEdit>
#include <QTest>
#include <QUuid>
#include <QVBoxLayout>

using features_testing::MenuScreenFixture;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

// A waiter's device beside the manager's: its own scope, tokens and live connection.
struct WaiterDevice {
  explicit WaiterDevice(const QUrl &apiUrl)
      : tokens(QStringLiteral("ZelpoTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    ApiClientOptions options;
    options.baseUrl = apiUrl;
    api = &scope.override<ApiClient>(std::make_unique<ApiClient>(tokens, options));
    scope.override<LiveReloadDelays>(
        std::make_unique<LiveReloadDelays>(LiveReloadDelays{25ms, 30ms, 50ms}));
    testing_support::runTask(scope.read<AuthNotifier>().restored());
    const Json answer = testing_support::runTask(api->post(
        QStringLiteral("/auth/login"),
        Json{
            {"tenant", "demo"}, {"email", "waiter@demo.example"}, {"password", "waiter-demo-pass"}},
        false));
    // The tokens are stored before signIn, so whatever starts on the signed-in state can already
    // authenticate.
    testing_support::runTask(api->storeSession(answer));
    scope.read<AuthNotifier>().signIn(AppUser::fromJson(answer["user"]));
    // A change announced before the connection stands could pass this device by.
    waitUntil([&] { return scope.read<RealtimeClient>().status() == RealtimeStatus::connected; });
  }

  // Declared before scope and so destroyed after it: the ApiClient handed to the scope was built
  // on this store.
  TokenStore tokens;
  StateScope scope;
  ApiClient *api = nullptr;
};

class MenuLiveTest : public MenuScreenFixture {};

TEST_F(MenuLiveTest, OrderScreenOfAnotherDeviceFollowsRenamesPricesAndSoldOutMarks) {
  waitForMenu();
  // Declared before the window, so the order screen inside that window is destroyed before the
  // scope it was built on.
  WaiterDevice waiter(server->apiUrl());
  QWidget waiterWindow;
  waiterWindow.resize(1280, 820);
  auto *layout = new QVBoxLayout(&waiterWindow);
  auto *order = new OrderScreen(
      waiter.scope,
      OrderRouteArgs{QStringLiteral("t-h1"), QStringLiteral("Salon 1"), QStringLiteral("b-hall")});
  layout->addWidget(order);
  waiterWindow.show();
  // Looks the tile up anew on every call and gives null while there is none, so no pointer is kept
  // across a reload.
  const auto latte = [&]() -> const ProductTile::Fields * {
    ProductTile *tile = order->tileFor(QStringLiteral("p-latte"));
    return tile ? &tile->fields() : nullptr;
  };
  ASSERT_TRUE(waitUntil([&] { return latte() != nullptr; }));
  EXPECT_FALSE(latte()->soldOut);
  QTest::qWait(100);  // the screen's first loads are in
  log().clear();

  // The manager renames it in the editor.
  click(shownTile(QStringLiteral("p-latte")));
  OverlayLayer &overlay = OverlayLayer::of(window.get());
  ASSERT_TRUE(waitUntil([&] {
    return overlay.topSurface() && overlay.topSurface()->findChild<ProductEditorSheet *>();
  }));
  auto *sheet = overlay.topSurface()->findChild<ProductEditorSheet *>();
  // With the old name selected, typing replaces it instead of adding to it.
  sheet->nameField()->input()->selectAll();
  QTest::keyClicks(sheet->nameField()->input(), QStringLiteral("Latte macchiato"));
  click(sheet->saveButton());
  EXPECT_TRUE(
      waitUntil([&] { return latte() && latte()->name == QStringLiteral("Latte macchiato"); }));

  // Its price in the hall.
  click(shownTile(QStringLiteral("p-latte"))->priceTag());
  // Asks for the sheet by type, since any other surface on top would also make topSurface
  // non-null.
  ASSERT_TRUE(waitUntil([&] {
    return overlay.topSurface() && overlay.topSurface()->findChild<BranchPriceSheet *>();
  }));
  auto *price = overlay.topSurface()->findChild<BranchPriceSheet *>();
  QTest::keyClicks(price->priceField()->input(), QStringLiteral("12,345"));
  click(price->saveButton());
  // 12,345 is 1234.5 hundredths, which rounds up to 1235.
  EXPECT_TRUE(waitUntil([&] { return latte() && latte()->price == 1235; }));

  // Sold out in the hall.
  ASSERT_TRUE(waitUntil([&] {
    // The base price text appears once the manager's own list holds the branch price; clicking
    // earlier could hit a row that this reload is about to replace.
    return !shownTile(QStringLiteral("p-latte"))->priceTag()->basePriceText().isEmpty();
  }));
  click(shownTile(QStringLiteral("p-latte"))->availabilitySwitch());
  EXPECT_TRUE(waitUntil([&] { return latte() && latte()->soldOut; }));
  // Only the catalogue was reloaded: the screen was never opened again.
  EXPECT_EQ(requests("GET", QStringLiteral("/tables/**")), 0);
}

}  // namespace
