/*
 * Checks the router's table of routes, the guards that decide who may open them, and the stack of
 * pages that pushing, popping and replacing leave behind. The fixture gives the router two
 * callbacks: one returns the current user, the other builds a placeholder page named after the
 * route. A test sets the user first and then pushes, and a refused push must return false and
 * leave the stack as it was. The final case uses its own router with translations, to look at the
 * placeholder page itself.
 */
#include "app/app_router.h"
#include "app/placeholder_page.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/kit_context.h"
#include "design/page_scaffold.h"
#include "design/pressable.h"
#include "printers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Identity fields are fixed, so two users differ only in role and permissions, the inputs the
// guard tests vary.
AppUser userWith(Role role, OrderedSet<Permission> permissions = {}) {
  AppUser::Fields fields;
  fields.id = QStringLiteral("u-1");
  fields.email = QStringLiteral("someone@demo.example");
  fields.role = role;
  fields.permissions = std::move(permissions);
  return AppUser(std::move(fields));
}

class AppRouterTest : public ::testing::Test {
 protected:
  AppRouterTest() {
    host.resize(800, 600);
    // The callback reads the member each time the router asks, so a test can change the user after
    // construction and the same router judges by the new one.
    router = new AppRouter([this] { return user; },
                           [](AppRouter &, AppRoute route, const RouteArgs &) -> QWidget * {
                             return new PlaceholderPage(routeName(route));
                           },
                           &host);
    // No user is set yet at this point: replacing the stack puts the shell in place without
    // anybody signed in.
    router->replaceStack({AppRoute::HomeShellRoute});
  }

  QWidget host;
  // Empty means nobody is signed in.
  std::optional<AppUser> user;
  AppRouter *router;
};

TEST_F(AppRouterTest, TableHasTheNamedRoutesWithTabsUnderTheShell) {
  ASSERT_EQ(router->routes().size(), 23);
  int tabs = 0;
  for (const auto &route : router->routes()) {
    // The equality works both ways: a tab without a parent fails, and so does a parent on a route
    // that is no tab.
    EXPECT_EQ(route.parent.has_value(), isShellTab(route.route))
        << routeName(route.route).toStdString();
    // The bool adds 1 for a route with a parent and 0 otherwise, so 5 of the 23 routes are tabs
    // and 18 stand on their own.
    tabs += route.parent.has_value();
  }
  EXPECT_EQ(tabs, 5);
  EXPECT_EQ(router->definition(AppRoute::OrderRoute).path, "/tables/:tableId/order");
  EXPECT_EQ(router->definition(AppRoute::ReceivablesRoute).path, "/receivables");
}

TEST_F(AppRouterTest, FloorOnlyUserOpensTablePagesButNotStaff) {
  user = userWith(Role::custom, {Permission::floor});
  EXPECT_TRUE(router->push(AppRoute::OrderRoute, OrderRouteArgs{"t-1", "Table 1", "b-hall"}));
  EXPECT_TRUE(router->push(AppRoute::BillRoute, BillRouteArgs{"t-1", "Table 1"}));
  // Kept to show that the refused push below leaves the very same page on top, not a new one for
  // the same route.
  QWidget *page = router->topPage();
  EXPECT_FALSE(router->push(AppRoute::StaffRoute));
  EXPECT_EQ(router->topRoute(), AppRoute::BillRoute);
  EXPECT_EQ(router->topPage(), page);
  EXPECT_EQ(router->stack(),
            (QList<AppRoute>{AppRoute::HomeShellRoute, AppRoute::OrderRoute, AppRoute::BillRoute}));
}

// One question to the guards and its expected answer; the `who` text only labels a failure.
struct GuardCase {
  const char *who;
  Role role;
  OrderedSet<Permission> permissions;
  AppRoute route;
  bool admitted;
};

TEST_F(AppRouterTest, GuardsFollowRoleAndPermissions) {
  // The owner and manager rows for the two deletion routes are opposites, so neither role simply
  // includes the other's rights. Receivables opens with reports or with history alone, while
  // kitchen alone does not open it.
  const GuardCase cases[] = {
      {"owner", Role::owner, {}, AppRoute::DeleteAccountRoute, false},
      {"owner", Role::owner, {}, AppRoute::DeleteCompanyRoute, true},
      {"owner", Role::owner, {}, AppRoute::BranchesRoute, true},
      {"manager", Role::manager, {}, AppRoute::DeleteAccountRoute, true},
      {"manager", Role::manager, {}, AppRoute::SecurityRoute, true},
      {"manager", Role::manager, {}, AppRoute::BranchesRoute, false},
      {"manager", Role::manager, {}, AppRoute::BusinessSettingsRoute, false},
      {"waiter", Role::waiter, {}, AppRoute::SecurityRoute, false},
      {"reports only", Role::custom, {Permission::reports}, AppRoute::ReceivablesRoute, true},
      {"history only", Role::custom, {Permission::history}, AppRoute::ReceivablesRoute, true},
      {"kitchen only", Role::custom, {Permission::kitchen}, AppRoute::ReceivablesRoute, false},
      {"kitchen only", Role::custom, {Permission::kitchen}, AppRoute::KitchenRoute, true},
      {"kitchen only", Role::custom, {Permission::kitchen}, AppRoute::MenuRoute, false},
  };
  for (const GuardCase &c : cases) {
    user = userWith(c.role, c.permissions);
    // Asks the guard without pushing, so the stack does not grow from one row to the next.
    EXPECT_EQ(router->admits(c.route), c.admitted)
        << c.who << " " << routeName(c.route).toStdString();
  }
}

TEST_F(AppRouterTest, NobodySignedInIsRefusedEveryGuardedRoute) {
  user.reset();
  for (const auto &route : router->routes()) {
    if (!route.guard) continue;
    // Order and bill pages are refused without their own record whoever asks. Giving each its
    // proper one leaves the missing user as the reason for the refusal.
    const RouteArgs args = route.route == AppRoute::OrderRoute
                               ? RouteArgs(OrderRouteArgs{"t", {}, {}})
                           : route.route == AppRoute::BillRoute ? RouteArgs(BillRouteArgs{"t", {}})
                                                                : RouteArgs();
    EXPECT_FALSE(router->push(route.route, args)) << routeName(route.route).toStdString();
  }
  EXPECT_EQ(router->stack(), QList<AppRoute>{AppRoute::HomeShellRoute});
}

TEST_F(AppRouterTest, TablePagesNeedTheirArgumentRecord) {
  user = userWith(Role::owner);
  EXPECT_FALSE(router->push(AppRoute::OrderRoute));
  // A record of the wrong type counts as no record: the bill page does not accept the order page's
  // arguments.
  EXPECT_FALSE(router->push(AppRoute::BillRoute, OrderRouteArgs{"t-1", {}, {}}));
  EXPECT_EQ(router->topRoute(), AppRoute::HomeShellRoute);
}

TEST_F(AppRouterTest, PopKeepsTheFirstRouteAndEscAndBackButtonPop) {
  user = userWith(Role::owner);
  // With the shell alone on the stack there is nothing to go back to, so pop reports false and
  // keeps it.
  EXPECT_FALSE(router->pop());
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  ASSERT_TRUE(router->push(AppRoute::StaffRoute));
  ASSERT_TRUE(router->push(AppRoute::HistoryRoute));
  // The key goes to the page and not to the router, so this also checks that the router hears keys
  // pressed inside its pages. From shell, staff, history it leaves shell and staff.
  QTest::keyClick(router->topPage(), Qt::Key_Escape);
  EXPECT_EQ(router->topRoute(), AppRoute::StaffRoute);
  // Only the press of the mouse's back button is sent, with no release, so the press alone has to
  // pop. It takes the stack from shell and staff to the shell.
  QMouseEvent back(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::BackButton,
                   Qt::BackButton, Qt::NoModifier);
  QApplication::sendEvent(router->topPage(), &back);
  EXPECT_EQ(router->topRoute(), AppRoute::HomeShellRoute);
  EXPECT_EQ(router->stack().size(), 1);
}

TEST_F(AppRouterTest, ReplacingTheStackShowsOnlyTheNewTop) {
  user = userWith(Role::owner);
  ASSERT_TRUE(router->push(AppRoute::StaffRoute));
  router->replaceStack({AppRoute::LoginRoute});
  EXPECT_EQ(router->stack(), QList<AppRoute>{AppRoute::LoginRoute});
  EXPECT_EQ(router->topPage()->objectName(), "LoginRoute");
  // A page can find its router from itself, also after the stack was replaced.
  EXPECT_EQ(Navigator::of(router->topPage()), router);
}

TEST_F(AppRouterTest, TransitionLastsFourHundredFiftyMillisecondsOrNoneUnderReducedMotion) {
  auto *kit = new KitContext(&host);
  // The default settings are applied explicitly first; the second call then shows that the same
  // router follows a change.
  kit->setAccessibility({});
  EXPECT_EQ(router->transitionMs(), 450);
  kit->setAccessibility({.highContrast = false, .reduceMotion = true});
  EXPECT_EQ(router->transitionMs(), 0);
}

}  // namespace

namespace {

// A page not built yet is a titled page saying so, and its back button leaves it.
TEST(PlaceholderPageTest, ShowsATitleAndGoesBack) {
  // Declared before the host and so destroyed after it: the pages are handed the address of the
  // translations, which has to stay valid as long as they exist.
  StateScope scope;
  Translations &translations = scope.read<Translations>();
  QWidget host;
  host.resize(800, 600);
  auto *router =
      new AppRouter([] { return std::optional<AppUser>(userWith(Role::owner)); },
                    [&translations](AppRouter &, AppRoute route, const RouteArgs &) -> QWidget * {
                      return new PlaceholderPage(routeName(route), &translations);
                    },
                    &host);
  router->replaceStack({AppRoute::HomeShellRoute});
  host.show();
  ASSERT_TRUE(router->push(AppRoute::StaffRoute));
  QWidget *page = router->topPage();
  ASSERT_TRUE(page);
  QCoreApplication::processEvents();
  auto *scaffold = page->findChild<PageScaffold *>();
  ASSERT_TRUE(scaffold);
  bool titled = false;
  // The title may be in any of the page's labels, so one match is enough.
  for (QLabel *label : page->findChildren<QLabel *>())
    titled |= label->text() == translations.text(TextKey(u"nav.coming_soon"));
  EXPECT_TRUE(titled);
  for (QLabel *label : page->findChildren<QLabel *>())
    EXPECT_NE(label->text(), routeName(AppRoute::StaffRoute)) << "no raw route name";
  auto *back = page->findChild<Pressable *>(QStringLiteral("back"));
  ASSERT_TRUE(back);
  QTest::mouseClick(back, Qt::LeftButton);
  // Waits for the route to change, so the click need not have its effect at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return router->topRoute() == AppRoute::HomeShellRoute; }));
}

}  // namespace
