/*
 * Builds the app's root widget over a test client's scope and drives it with simulated keys and
 * clicks. The constructor gives the client a callback to the root's sign-in scope and starts
 * collecting toasts; the destructor withdraws the callback. The page lookups go through the
 * router's stack, so they follow what is open at the moment of the call.
 */
#include "client_window.h"

#include "app/app_root.h"
#include "core/storage/preferences_store.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "design/overlay_layer.h"
#include "design/toast.h"
#include "features/auth_screens/login_screen.h"
#include "restaurant_client.h"
#include "run_task.h"
#include "shell/home_shell_page.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

ClientWindow::ClientWindow(RestaurantClient &client) : m_client(client) {
  StateScope &scope = client.scope();
  // As the app starts: the stored preferences and the translation layer come first.
  scope.read<PreferencesStore>();
  scope.read<Translations>();
  m_root = std::make_unique<AppRoot>(scope);
  AppRoot *root = m_root.get();
  // The callback holds a plain pointer to the root and must not outlive it.
  client.setSignInScope([root] { return root->signInScope(); });
  m_root->resize(1280, 820);
  m_root->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(m_root.get()));
  OverlayLayer &overlay = OverlayLayer::of(m_root.get());
  // Toasts come and go at once, so none waits behind another.
  overlay.setToastTimings({0, 1, 0});
  QObject::connect(&overlay.toasts(), &ToastQueue::shown, m_root.get(),
                   [this](const QString &message) { m_toasts << message; });
}

// The body runs before the members are destroyed, so the callback is gone while the root still
// exists.
ClientWindow::~ClientWindow() {
  m_client.setSignInScope({});
}

QWidget *ClientWindow::window() const {
  return m_root.get();
}

AppRouter &ClientWindow::router() const {
  return m_root->router();
}

// Looks at the bottom of the stack only, so the shell is still found under pushed pages; null
// while another route, such as the login, is there.
HomeShellPage *ClientWindow::shell() const {
  const QList<AppRoute> stack = router().stack();
  if (stack.isEmpty() || stack.first() != AppRoute::HomeShellRoute) return nullptr;
  return m_root->findChild<HomeShellPage *>();
}

QWidget *ClientWindow::shellTab(AppRoute route) const {
  HomeShellPage *page = shell();
  return page ? page->tabPage(route) : nullptr;
}

// Needs a client that remembers no company, and always enters the demo one. A failure returns
// early without stopping the caller, which has to check HasFatalFailure.
void ClientWindow::signInThroughLogin(const QString &email, const QString &password) {
  ASSERT_TRUE(testing_support::waitUntil([this] { return top<LoginScreen>() != nullptr; }))
      << "the login screen did not open";
  LoginScreen *login = top<LoginScreen>();
  ASSERT_TRUE(login->showsTenantField()) << "a fresh client remembers no company";
  QTest::keyClicks(login->tenantField()->input(), QStringLiteral("demo"));
  QTest::keyClicks(login->emailField()->input(), email);
  QTest::keyClicks(login->passwordField()->input(), password);
  click(login->submitButton());
  ASSERT_TRUE(testing_support::waitUntil(
      [this] { return router().stack() == QList<AppRoute>{AppRoute::HomeShellRoute}; }, 10s))
      << email.toStdString() << " did not reach the shell";
  ASSERT_TRUE(testing_support::waitUntil([this] { return shell() != nullptr; }));
}

QString ClientWindow::text(const TextKey &key, const TextArgs &args) const {
  return m_client.scope().read<Translations>().text(key, args);
}

void ClientWindow::click(QWidget *widget) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
