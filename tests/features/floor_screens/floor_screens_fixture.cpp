/*
 * Gives each test a signed-in session and a shown, active window with a router over it, then takes
 * them down again. SetUp builds on the base fixture: it signs in with account(), which a subclass
 * may override, and hands the router a page factory whose screens all read the same scope. The
 * helpers change the app from outside, by mouse clicks, window size, config flags or the server's
 * own tables. Shown toast texts gather in shownToasts, so a test can still find one after it has
 * gone.
 */
#include "floor_screens_fixture.h"

#include "core/auth/auth_notifier.h"
#include "core/auth/current_user_notifier.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "design/overlay_layer.h"
#include "design/toast.h"
#include "dev_server.h"
#include "features/bill/bill_screen.h"
#include "features/floor/floor_screen.h"
#include "features/order/order_screen.h"
#include "run_task.h"
#include "table_service_store.h"

#include <QMouseEvent>
#include <QTest>

namespace features_testing {

void FloorScreensFixture::SetUp() {
  TableServiceFixture::SetUp();
  const auto [email, password] = account();
  signIn(email, password);
  AuthNotifier &auth = scope.read<AuthNotifier>();
  testing_support::runTask(auth.restored());
  // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test starts
  // without a session.
  ASSERT_TRUE(std::holds_alternative<AuthSignedIn>(auth.value()));
  // tr() is static and has no fixture to ask, so it reads the translations through this pointer,
  // which is valid from here until TearDown.
  s_scope = &scope;

  window = std::make_unique<QWidget>();
  window->resize(1280, 820);
  router = new AppRouter([this] { return scope.read<CurrentUserNotifier>().value(); },
                         [this](AppRouter &, AppRoute route, const RouteArgs &args) -> QWidget * {
                           switch (route) {
                             case AppRoute::HomeShellRoute:
                               return new FloorScreen(scope);
                             case AppRoute::OrderRoute:
                               return new OrderScreen(scope, std::get<OrderRouteArgs>(args));
                             case AppRoute::BillRoute:
                               return new BillScreen(scope, std::get<BillRouteArgs>(args));
                             default:
                               return new QWidget;
                           }
                         },
                         window.get());
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // Toasts come and go at once, so one never waits behind another.
  OverlayLayer &overlay = OverlayLayer::of(window.get());
  overlay.setToastTimings({0, 1, 0});
  // The window is the connection's context object, so the connection ends when TearDown destroys
  // the window.
  QObject::connect(&overlay.toasts(), &ToastQueue::shown, window.get(),
                   [this](const QString &message) { shownToasts << message; });
  router->replaceStack({AppRoute::HomeShellRoute});
  // Signing in and loading the floor may have made requests; tests count only what follows.
  log().clear();
}

void FloorScreensFixture::TearDown() {
  // The screens were built on the scope, so they go while it still exists.
  window.reset();
  s_scope = nullptr;
}

void FloorScreensFixture::resizeWindow(int width, int height) {
  window->resize(width, height);
  QCoreApplication::processEvents();
}

void FloorScreensFixture::setFlag(const char *key, bool on) {
  RemoteConfigNotifier &config = scope.read<RemoteConfigNotifier>();
  // Changes a copy and sets it whole, so the other flags keep their values.
  RemoteConfig next = config.value();
  next.flags.insert(QString::fromLatin1(key), on);
  config.setValue(next);
}

void FloorScreensFixture::makeUnavailable(const QString &productId, const QString &branchId) {
  for (ProductRecord &product : server->tables().of(QStringLiteral("t-demo")).products)
    if (product.id == productId) product.offers[branchId].available = false;
}

void FloorScreensFixture::click(QWidget *widget) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

QString FloorScreensFixture::tr(const TextKey &key, const TextArgs &args) {
  return s_scope->read<Translations>().text(key, args);
}

}  // namespace features_testing
