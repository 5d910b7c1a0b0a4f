#include "app/app_root.h"
#include "app/app_router.h"
#include "app/placeholder_page.h"
#include "app_fixture.h"
#include "design/empty_state.h"
#include "design/glass_back_button.h"
#include "design/glass_surface.h"
#include "design/page_header.h"
#include "design/page_scaffold.h"
#include "design/pressable.h"
#include "design/section_label.h"
#include "design/window_class.h"
#include "printers.h"
#include "shell/home_shell_page.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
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
  // Signs every user of the walk in, opens each of its routes (a tab's page for a tab) and hands
  // the shown page to `visit` once its first loads answered; returns the routes walked.
  QList<AppRoute> walkEveryRoute(AppRoot &root,
                                 const std::function<void(QWidget *, const RouteVisit &)> &visit) {
    AppRouter &router = root.router();
    QList<AppRoute> walked;
    for (const auto &[email, visits] : visitsByUser()) {
      const QString user = QString::fromLatin1(email);
      SCOPED_TRACE(user.toStdString());
      [&] {
        ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), user, passwordOf(user))),
                  std::nullopt);
      }();
      EXPECT_EQ(router.stack(), QList{AppRoute::HomeShellRoute});
      for (const RouteVisit &route : visits) {
        SCOPED_TRACE(routeName(route.route).toStdString());
        EXPECT_TRUE(router.admits(route.route));
        EXPECT_TRUE(router.push(route.route, route.args));
        QPointer<QWidget> page = router.topPage();
        if (isShellTab(route.route)) {
          auto *shell = qobject_cast<HomeShellPage *>(page.data());
          EXPECT_NE(shell, nullptr);
          if (shell) {
            EXPECT_EQ(shell->currentTab(), route.route);
            page = shell->tabPage(route.route);
          }
        }
        // Its first loads answered, the screen still stands.
        QTest::qWait(150);
        EXPECT_NE(page, nullptr);
        if (page) visit(page, route);
        walked << route.route;
        router.popToFirst();
        flushDeletes();
        EXPECT_TRUE(root.findChildren<PlaceholderPage *>().isEmpty());
      }
      runTask(auth().logout());
      EXPECT_TRUE(waitUntil([&] { return router.stack() == QList{AppRoute::LoginRoute}; }));
    }
    return walked;
  }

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

  QList<AppRoute> walked = walkEveryRoute(root, [](QWidget *page, const RouteVisit &visit) {
    EXPECT_STREQ(page->metaObject()->className(), visit.screen);
    EXPECT_TRUE(page->isVisible());
  });

  QList<AppRoute> named;
  for (const AppRouter::RouteDefinition &definition : router.routes()) named << definition.route;
  std::sort(walked.begin(), walked.end());
  EXPECT_EQ(walked, named) << "every named route is walked once";
}

// What a screen reader meets on every screen: each control it can reach has a name and a role
// of its own, and each control that can be checked says whether it is.
TEST_F(RouteWalkTest, EveryControlOfEveryScreenIsNamedForReaders) {
  AppRoot root(scope, picker);
  root.resize(1280, 820);
  root.show();
  ASSERT_TRUE(waitUntil([&] { return root.router().stack() == QList{AppRoute::LoginRoute}; }));

  const QList<AppRoute> walked = walkEveryRoute(root, [](QWidget *page, const RouteVisit &visit) {
    QStringList faults;
    for (QWidget *widget : page->findChildren<QWidget *>()) {
      if (!widget->isVisibleTo(page) || !widget->isEnabled()) continue;
      const auto *pressable = qobject_cast<Pressable *>(widget);
      const bool control =
          (pressable && pressable->isTapEnabled()) ||
          (widget->focusPolicy() & Qt::TabFocus && !qobject_cast<QAbstractScrollArea *>(widget));
      if (!control) continue;
      QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(widget);
      const QString what =
          QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
      if (!reader) {
        faults << what + QStringLiteral(": no interface");
        continue;
      }
      if (reader->text(QAccessible::Name).trimmed().isEmpty())
        faults << what + QStringLiteral(": no name");
      if (reader->role() == QAccessible::Client) faults << what + QStringLiteral(": no role");
      const bool looksCheckable =
          widget->inherits("GlassChip") || widget->inherits("ToggleSwitch") ||
          reader->role() == QAccessible::RadioButton || reader->role() == QAccessible::CheckBox;
      if (looksCheckable && !reader->state().checkable)
        faults << what + QStringLiteral(": no checked state");
    }
    EXPECT_TRUE(faults.isEmpty()) << visit.screen << ":\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
  });
  EXPECT_FALSE(walked.isEmpty());
}

// What of a page must keep to its column, from the left (`start`) to the right (`end`) of the
// column, within a pixel: the back button starts it, the actions end it, the title starts at
// its start, the content's panels lie inside and the first begins at its start, so do the
// section captions, an empty state stands in its middle.
QStringList columnFaults(PageScaffold *page, int ownInset) {
  QStringList faults;
  const PageColumn column = page->column();
  const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
  const auto inPage = [page](const QWidget *w, QRectF r) {
    return r.translated(w->mapTo(page, QPoint(0, 0))).toAlignedRect();
  };
  const auto say = [&](const QString &what, const QRect &r) {
    faults << QStringLiteral("%1 at %2..%3, column %4..%5")
                  .arg(what)
                  .arg(r.left())
                  .arg(r.right() + 1)
                  .arg(column.left)
                  .arg(column.right());
  };
  for (auto *back : page->header()->findChildren<GlassBackButton *>()) {
    const QRect r = inPage(back, back->rect());
    if (back->isVisibleTo(page) && !near(r.left(), column.left)) say(QStringLiteral("back"), r);
  }
  for (auto *actions : page->findChildren<HeaderActions *>()) {
    const QRect r = inPage(actions, actions->rect());
    if (actions->isVisibleTo(page) && !near(r.right() + 1, column.right()))
      say(QStringLiteral("actions"), r);
  }
  if (QLabel *title = page->largeTitle(); title && title->isVisibleTo(page)) {
    const QRect r = inPage(title, title->rect());
    if (!near(r.left(), column.left)) say(QStringLiteral("title"), r);
  }
  // A limited column narrower than the room stands at the reading start's inset, unless the
  // page centres it.
  if (page->limitsWidth() && page->columnPlace() == ColumnPlace::readingStart) {
    QWidget *area = page->scrollArea() ? page->scrollArea()->viewport() : page;
    const int areaLeft = area->mapTo(page, QPoint(0, 0)).x();
    const QMarginsF pad = pagePadding(page);
    const bool rtl = page->isRightToLeft();
    const int start = rtl ? areaLeft + area->width() - int(pad.right()) - column.right()
                          : column.left - areaLeft - int(pad.left());
    if (start != 0)
      faults << QStringLiteral("the column starts %1 px past the reading start's inset").arg(start);
  }
  QWidget *content = page->content() ? page->content() : page;
  // A page that sets its panels its own inset from its sides keeps them there instead (their
  // shadow room may show inside it).
  int bandLeft = column.left;
  int bandRight = column.right();
  int startSlack = 1;
  if (ownInset > 0) {
    QWidget *area = page->scrollArea() ? page->scrollArea()->viewport() : page;
    bandLeft = area->mapTo(page, QPoint(0, 0)).x() + ownInset;
    bandRight = bandLeft - 2 * ownInset + area->width();
    startSlack = 3;
  }
  std::optional<int> firstPanel;
  for (auto *panel : content->findChildren<GlassSurface *>()) {
    if (!panel->isVisibleTo(page) || page->header()->isAncestorOf(panel)) continue;
    // Panels inside panels, and rows that scroll across, keep to their holder.
    bool nested = false;
    for (QWidget *w = panel->parentWidget(); w && w != content; w = w->parentWidget())
      nested = nested || qobject_cast<GlassSurface *>(w) || qobject_cast<QAbstractScrollArea *>(w);
    if (nested) continue;
    const QRect r = inPage(panel, panel->panelRect());
    if (r.left() < bandLeft - 1 || r.right() + 1 > bandRight + 1) say(QStringLiteral("panel"), r);
    firstPanel = std::min(firstPanel.value_or(r.left()), r.left());
  }
  if (firstPanel && (*firstPanel < bandLeft - 1 || *firstPanel > bandLeft + startSlack))
    faults << QStringLiteral("the panels start at %1, not at %2").arg(*firstPanel).arg(bandLeft);
  for (auto *caption : content->findChildren<SectionLabel *>()) {
    auto *text = caption->findChild<QLabel *>();
    if (!caption->isVisibleTo(page) || !text) continue;
    const QRect r = inPage(text, text->rect());
    if (!near(r.left(), column.left)) say(QStringLiteral("caption"), r);
  }
  for (auto *empty : content->findChildren<EmptyState *>()) {
    if (!empty->isVisibleTo(page)) continue;
    const QRect r = inPage(empty, empty->rect());
    if (!near(r.center().x(), (column.left + column.right() - 1) / 2))
      say(QStringLiteral("empty state"), r);
  }
  return faults;
}

// Every page, wide, medium and narrow, lays its header and its content on the one column its
// scaffold computes; a limited column starts at the reading start's inset, and only the pages
// whose column stands in the middle of the window centre it.
TEST_F(RouteWalkTest, EveryPageLaysItsHeaderAndContentOnOneColumn) {
  AppRoot root(scope, picker);
  root.resize(1280, 820);
  root.show();
  ASSERT_TRUE(waitUntil([&] { return root.router().stack() == QList{AppRoute::LoginRoute}; }));

  int pages = 0;
  std::set<std::string> centred;
  walkEveryRoute(root, [&](QWidget *page, const RouteVisit &visit) {
    // The reports lay their sections 16 from the page's sides.
    const int ownInset = std::string(visit.screen) == "ReportsScreen" ? 16 : 0;
    const auto scaffolds = [page] {
      QList<PageScaffold *> shown;
      for (PageScaffold *scaffold : page->findChildren<PageScaffold *>())
        if (scaffold->isVisibleTo(page) && !PageScaffold::around(scaffold->parentWidget()))
          shown << scaffold;
      return shown;
    };
    for (const int width : {1600, 1280, 800, 480}) {
      root.resize(width, 820);
      // A resize settles over a few layout passes, later on a busy machine; a page that
      // never settles on its column is reported below.
      QTest::qWait(60);
      waitUntil(
          [&] {
            for (PageScaffold *scaffold : scaffolds())
              if (!columnFaults(scaffold, ownInset).isEmpty()) return false;
            return true;
          },
          std::chrono::seconds(1));
      for (PageScaffold *scaffold : scaffolds()) {
        ++pages;
        if (scaffold->limitsWidth() && scaffold->columnPlace() == ColumnPlace::centred)
          centred.insert(visit.screen);
        const QStringList faults = columnFaults(scaffold, ownInset);
        EXPECT_TRUE(faults.isEmpty()) << visit.screen << " at " << width << ":\n  "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
      }
    }
    root.resize(1280, 820);
  });
  EXPECT_GT(pages, 20);
  EXPECT_EQ(centred, (std::set<std::string>{"ProfileScreen", "ReviewsScreen", "StaffScreen"}));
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
