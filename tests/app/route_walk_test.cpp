#include "app/app_root.h"
#include "app/app_router.h"
#include "app/placeholder_page.h"
#include "app_fixture.h"
#include "printers.h"
#include "shell/home_shell_page.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <utility>
#include <vector>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

struct RouteVisit {
  AppRoute route;
  const char *screen;  // the class the route must build
  RouteArgs args;
};

// Every named route, by the demo user allowed to open it; the table pages with their table.
using UserVisits = std::vector<std::pair<const char *, std::vector<RouteVisit>>>;
const UserVisits &visitsByUser() {
  static const UserVisits visits{
      {"owner@demo.example",
       {{AppRoute::SplashRoute, "SplashPage", {}},
        {AppRoute::LoginRoute, "LoginScreen", {}},
        {AppRoute::ChangePasswordRoute, "ChangePasswordScreen", {}},
        {AppRoute::TotpRoute, "TotpScreen", {}},
        {AppRoute::HomeShellRoute, "HomeShellPage", {}},
        {AppRoute::OrderRoute, "OrderScreen",
         OrderRouteArgs{QStringLiteral("t-h1"), QStringLiteral("Hall 1"),
                        QStringLiteral("b-hall")}},
        {AppRoute::BillRoute, "BillScreen",
         BillRouteArgs{QStringLiteral("t-h1"), QStringLiteral("Hall 1")}},
        {AppRoute::StaffRoute, "StaffScreen", {}},
        {AppRoute::ActivityRoute, "ActivityScreen", {}},
        {AppRoute::TablesAdminRoute, "TablesAdminScreen", {}},
        {AppRoute::HistoryRoute, "HistoryScreen", {}},
        {AppRoute::ReviewsRoute, "ReviewsScreen", {}},
        {AppRoute::SecurityRoute, "SecurityScreen", {}},
        {AppRoute::BranchesRoute, "BranchesScreen", {}},
        {AppRoute::DeleteCompanyRoute, "DeleteCompanyScreen", {}},
        {AppRoute::BusinessSettingsRoute, "BusinessSettingsScreen", {}},
        {AppRoute::ReceivablesRoute, "ReceivablesScreen", {}},
        {AppRoute::FloorRoute, "FloorScreen", {}},
        {AppRoute::MenuRoute, "MenuScreen", {}},
        {AppRoute::ReportsRoute, "ReportsScreen", {}},
        {AppRoute::ProfileRoute, "ProfileScreen", {}}}},
      // The owner may not delete the account alone; the kitchen tab is the kitchen's own.
      {"manager@demo.example", {{AppRoute::DeleteAccountRoute, "DeleteAccountScreen", {}}}},
      {"kitchen@demo.example", {{AppRoute::KitchenRoute, "KitchenScreen", {}}}},
  };
  return visits;
}

QString passwordOf(const QString &email) {
  return email.section(u'@', 0, 0) + QStringLiteral("-demo-pass");
}

class RouteWalkTest : public app_testing::AppFixture {
 protected:
  void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
};

TEST_F(RouteWalkTest, EveryNamedRouteOpensItsBuiltScreen) {
  AppRoot root(scope, picker);
  root.resize(1280, 820);
  root.show();
  AppRouter &router = root.router();
  ASSERT_TRUE(waitUntil([&] { return router.stack() == QList{AppRoute::LoginRoute}; }));

  QList<AppRoute> walked;
  for (const auto &[email, visits] : visitsByUser()) {
    const QString user = QString::fromLatin1(email);
    SCOPED_TRACE(user.toStdString());
    ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), user, passwordOf(user))), std::nullopt);
    ASSERT_EQ(router.stack(), QList{AppRoute::HomeShellRoute});
    for (const RouteVisit &visit : visits) {
      SCOPED_TRACE(routeName(visit.route).toStdString());
      ASSERT_TRUE(router.admits(visit.route));
      ASSERT_TRUE(router.push(visit.route, visit.args));
      QPointer<QWidget> page = router.topPage();
      if (isShellTab(visit.route)) {
        auto *shell = qobject_cast<HomeShellPage *>(page.data());
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->currentTab(), visit.route);
        page = shell->tabPage(visit.route);
      }
      ASSERT_NE(page, nullptr);
      // Its first loads answered, the screen still stands.
      QTest::qWait(150);
      ASSERT_NE(page, nullptr);
      EXPECT_STREQ(page->metaObject()->className(), visit.screen);
      EXPECT_TRUE(page->isVisible());
      walked << visit.route;
      router.popToFirst();
      flushDeletes();
      EXPECT_TRUE(root.findChildren<PlaceholderPage *>().isEmpty());
    }
    runTask(auth().logout());
    ASSERT_TRUE(waitUntil([&] { return router.stack() == QList{AppRoute::LoginRoute}; }));
  }

  QList<AppRoute> named;
  for (const AppRouter::RouteDefinition &definition : router.routes()) named << definition.route;
  std::sort(walked.begin(), walked.end());
  EXPECT_EQ(walked, named) << "every named route is walked once";
}

// The table pages need their table: no road reaches them without it.
TEST_F(RouteWalkTest, TablePagesWithoutTheirTableAreRefusedOnEveryRoad) {
  AppRoot root(scope, picker);
  AppRouter &router = root.router();
  ASSERT_TRUE(waitUntil([&] { return router.stack() == QList{AppRoute::LoginRoute}; }));
  ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), app_testing::kWaiter,
                                 app_testing::kWaiterPassword)),
            std::nullopt);
  for (AppRoute route : {AppRoute::OrderRoute, AppRoute::BillRoute}) {
    SCOPED_TRACE(routeName(route).toStdString());
    EXPECT_FALSE(router.push(route));
    router.replaceStack({AppRoute::HomeShellRoute, route});
    EXPECT_EQ(router.stack(), QList{AppRoute::HomeShellRoute});
  }
  flushDeletes();
  EXPECT_TRUE(root.findChildren<PlaceholderPage *>().isEmpty());
}

}  // namespace
