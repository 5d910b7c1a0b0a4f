/*
 * Drives the whole client through its Profile tab: a test signs in, opens the tab inside the
 * shell, clicks a row found by its translation key and then reads the router's stack. SetUp waits
 * until the login route stands alone on that stack, because openProfile signs in and pushes from
 * there. The clicks go to real widgets, so a row has to be scrolled into view and the screen
 * visible before tap is called.
 */
#include "app/app_fixture.h"
#include "app/app_root.h"
#include "app/app_router.h"
#include "design/page_scaffold.h"
#include "design/settings_row.h"
#include "features/profile/profile_screen.h"
#include "printers.h"
#include "shell/home_shell_page.h"

#include <QScrollArea>
#include <QTest>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// The whole client against the development server, signed in for real.
class ProfileTabTest : public app_testing::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    root = std::make_unique<AppRoot>(scope, picker);
    root->resize(1100, 1500);
    root->show();
    // The router reaches the login route some time after show(). A timeout here is a fatal failure
    // in SetUp, so gtest skips the test body.
    ASSERT_TRUE(waitUntil([&] { return router().stack() == QList{AppRoute::LoginRoute}; }));
  }

  AppRouter &router() { return root->router(); }

  // Signs in and opens the Profile tab of the shell.
  ProfileScreen *openProfile(const char *email, const char *password) {
    const std::optional<AppError> error = runTask(auth().login(
        QStringLiteral("demo"), QString::fromLatin1(email), QString::fromLatin1(password)));
    if (error) {
      // ASSERT macros compile only in functions returning void, so the failure is recorded this
      // way and null tells the caller to stop.
      ADD_FAILURE() << "sign-in refused";
      return nullptr;
    }
    if (!router().push(AppRoute::ProfileRoute)) return nullptr;
    // The pushed profile route does not become a page of its own: the shell is on top with that
    // tab selected. This is why the stacks below start with HomeShellRoute.
    auto *shell = qobject_cast<HomeShellPage *>(router().topPage());
    if (!shell || shell->currentTab() != AppRoute::ProfileRoute) return nullptr;
    auto *screen = qobject_cast<ProfileScreen *>(shell->tabPage(AppRoute::ProfileRoute));
    // The result of the wait is not used: after a timeout the screen is still returned, and the
    // visibility check in tap reports it.
    if (screen) waitUntil([screen] { return screen->isVisible(); });
    return screen;
  }

  static void tap(QWidget *widget) {
    // A fatal assertion leaves only tap itself; the calling test runs on to its next check of the
    // stack.
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
  }

  std::unique_ptr<AppRoot> root;
};

TEST_F(ProfileTabTest, EveryEntryOpensItsPageOverTheTabAndBackReturnsToIt) {
  ProfileScreen *screen = openProfile("owner@demo.example", "owner-demo-pass");
  ASSERT_NE(screen, nullptr);
  const struct {
    const char *key;
    AppRoute route;
  } entries[] = {
      {"staff.title", AppRoute::StaffRoute},
      {"tables_admin.title", AppRoute::TablesAdminRoute},
      {"branches.title", AppRoute::BranchesRoute},
      {"history.title", AppRoute::HistoryRoute},
      {"reviews.title", AppRoute::ReviewsRoute},
      {"receivables.title", AppRoute::ReceivablesRoute},
      {"settings.title", AppRoute::BusinessSettingsRoute},
      {"activity.title", AppRoute::ActivityRoute},
      {"profile.change_password", AppRoute::ChangePasswordRoute},
      {"security.title", AppRoute::SecurityRoute},
      {"profile.delete_company", AppRoute::DeleteCompanyRoute},
  };
  for (const auto &entry : entries) {
    SCOPED_TRACE(entry.key);
    SettingsRow *row = screen->row(QString::fromLatin1(entry.key));
    ASSERT_NE(row, nullptr);
    // Rows low on the page are scrolled to first, as a user would.
    screen->scaffold()->scrollArea()->ensureWidgetVisible(row);
    tap(row);
    // The page lies directly on the shell, so the stack has two entries and one pop brings back
    // the tab.
    EXPECT_EQ(router().stack(), (QList{AppRoute::HomeShellRoute, entry.route}));
    ASSERT_TRUE(router().pop());
    EXPECT_EQ(router().stack(), QList{AppRoute::HomeShellRoute});
    // The next round clicks a row of this same screen, which tap accepts only once it is visible
    // again.
    ASSERT_TRUE(waitUntil([screen] { return screen->isVisible(); }));
  }
}

TEST_F(ProfileTabTest, WaiterOpensAccountDeletionNotTheCompanys) {
  ProfileScreen *screen = openProfile("waiter@demo.example", "waiter-demo-pass");
  ASSERT_NE(screen, nullptr);
  // A row that the signed-in user does not get is looked up as null, not as a hidden widget.
  EXPECT_EQ(screen->row(QStringLiteral("profile.delete_company")), nullptr);
  SettingsRow *row = screen->row(QStringLiteral("profile.delete_account"));
  ASSERT_NE(row, nullptr);
  screen->scaffold()->scrollArea()->ensureWidgetVisible(row);
  tap(row);
  EXPECT_EQ(router().stack(), (QList{AppRoute::HomeShellRoute, AppRoute::DeleteAccountRoute}));
}

TEST_F(ProfileTabTest, SignOutEndsTheSessionOnTheServerAndOpensTheLogin) {
  ProfileScreen *screen = openProfile("waiter@demo.example", "waiter-demo-pass");
  ASSERT_NE(screen, nullptr);
  SettingsRow *row = screen->row(QStringLiteral("profile.logout"));
  ASSERT_NE(row, nullptr);
  screen->scaffold()->scrollArea()->ensureWidgetVisible(row);
  tap(row);
  // Sign-out replaces the shell instead of covering it, so the stack ends with one entry.
  ASSERT_TRUE(waitUntil([&] { return router().stack() == QList{AppRoute::LoginRoute}; }));
  EXPECT_EQ(sent("POST", "/auth/logout").size(), 1u);
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(auth().value()));
  EXPECT_EQ(runTask(tokens->readRefreshToken()), std::nullopt);
}

}  // namespace
