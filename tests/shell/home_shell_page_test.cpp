/*
 * Runs the whole home shell against the development server and checks what a signed-in user sees
 * and hears. A test signs in, builds a shell, and then drives it by mouse clicks, by new remote
 * flags or by realtime events sent from the server. Sign-in has to come first, as the tabs follow
 * from the user's rights together with the flags. Pages, navigation and toasts are looked up in
 * the live widget tree, and whatever arrives over the network or through an animation is awaited
 * with waitUntil before it is checked.
 */
#include "core/audio/mute_notifier.h"
#include "core/auth/current_user_notifier.h"
#include "core/config/feature.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "core/realtime/realtime_client.h"
#include "design/ambient_background.h"
#include "design/kit_context.h"
#include "design/overlay_layer.h"
#include "design/page_scaffold.h"
#include "design/toast.h"
#include "screen_check.h"
#include "shell/offline_banner.h"
#include "shell/ready_toast.h"
#include "shell/shell_bottom_bar.h"
#include "shell/shell_brand_header.h"
#include "shell/shell_layout.h"
#include "shell/shell_rail.h"
#include "shell/shell_sidebar.h"
#include "shell/shell_user_card.h"
#include "shell_fixture.h"

#include "printers.h"

#include <QStackedLayout>
#include <QTest>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

const QString kManager = QStringLiteral("manager@demo.example");
const QString kManagerPassword = QStringLiteral("manager-demo-pass");

class HomeShellPageTest : public shell_testing::ShellFixture {
 protected:
  // Publishes the flags on the server and waits until the client has finished its refresh, so
  // callers can check the tabs on the next line. Only the flags passed in are sent, so a caller
  // that wants an earlier one to stay off has to name it again.
  void setFlags(Json flags) {
    server.documents().setConfig({{"version", ++m_version}, {"flags", std::move(flags)}});
    runTask(scope.read<RemoteConfigNotifier>().refresh());
  }
  // Taps the entry of `tab` in the navigation on screen.
  void tap(HomeShellPage &shell, AppRoute tab) {
    const qsizetype index = shell.tabs().indexOf(tab);
    // A failed assertion leaves only this helper and not the calling test; it also keeps a missing
    // tab, index -1, from reaching the entry list.
    ASSERT_GE(index, 0) << routeName(tab).toStdString();
    // Entries are taken by the tab's position, which relies on the navigation listing them in the
    // same order as tabs().
    ShellNavEntry *entry = shell.shellLayout()->navigation()->entries().at(index);
    QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
  }
  // Gives null when the shell has no stack or the stack is empty, so tests that may meet that case
  // check it before use.
  QWidget *shownPage(HomeShellPage &shell) {
    auto *stack = shell.findChild<QStackedLayout *>();
    return stack ? stack->currentWidget() : nullptr;
  }
  // Both ends have to agree: the client reports the connection, and the server holds at least one
  // socket to send events through.
  bool connected() {
    return scope.read<RealtimeClient>().status() == RealtimeStatus::connected &&
           server.realtime().socketCount() > 0;
  }
  // Null stands for both no overlay layer and no toast on screen, so a wait for the toast to go
  // can compare with null.
  Toast *toastOf(HomeShellPage &shell) {
    OverlayLayer *layer = OverlayLayer::find(&shell);
    return layer ? layer->toasts().current() : nullptr;
  }
  // Takes the data by value to add the ready status; the caller supplies only items and table
  // names.
  void emitReady(Json data) {
    data["status"] = "ready";
    server.realtime().emitEvent("demo", "order_item.prep_changed", "b-hall", std::move(data));
  }

  // Raised before each use, so the first setFlags publishes version 11 and every later one a
  // higher number.
  int m_version = 10;
};

TEST_F(HomeShellPageTest, WindowWidthChoosesBarRailOrSidebarAndOnlyTheSidebarShowsTheUser) {
  signIn(kManager, kManagerPassword);
  struct WidthCase {
    int width;
    const char *shown;
  };
  // The widths sit on the borders: 599 is the last with the bottom bar, 600 the first with the
  // rail and 1024 the first with the sidebar.
  for (const WidthCase &c : {WidthCase{599, "shellBottomBar"}, WidthCase{600, "shellRail"},
                             WidthCase{1024, "shellSidebar"}}) {
    auto shell = makeShell({c.width, 820});
    shell->show();
    // Visibility and geometry are settled only once the window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    ShellLayout *layout = shell->shellLayout();
    EXPECT_EQ(layout->navigation()->objectName(), c.shown) << c.width;
    for (QWidget *nav :
         {static_cast<QWidget *>(layout->bottomBar()), static_cast<QWidget *>(layout->rail()),
          static_cast<QWidget *>(layout->sidebar())})
      EXPECT_EQ(nav->isVisible(), nav->objectName() == c.shown) << c.width;
    // The user card belongs to the sidebar alone.
    EXPECT_EQ(layout->sidebar()->footer()->isVisible(), c.width >= 1024) << c.width;
    // The card is filled in at every width, even while it is hidden.
    EXPECT_EQ(layout->sidebar()->footer()->name(), "Mehmet Manager");
    // The page keeps clear of the rail and the sidebar; under the bar it fills the width.
    QWidget *page = shownPage(*shell);
    ASSERT_NE(page, nullptr);
    // Mapped into the shell's coordinates, because the page's own position is relative to its
    // parent inside the stack.
    const QRect pageRect(page->mapTo(shell.get(), QPoint(0, 0)), page->size());
    // The page may start up to 12 pixels inside the navigation's right edge, but no further to the
    // left.
    const QRect navRect = layout->navigation()->geometry();
    if (c.width < 600)
      EXPECT_EQ(pageRect.width(), c.width);
    else
      EXPECT_GE(pageRect.left(), navRect.right() - 12) << c.width;
  }
}

TEST_F(HomeShellPageTest, TabsFollowTheUserAndTheirPagesAreBuiltOnceWhenFirstShown) {
  signIn(kManager, kManagerPassword);
  auto shell = makeShell();
  shell->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
  // The kitchen tab waits for the remote configuration's flag, which may still be on its way.
  const QList<AppRoute> all{AppRoute::FloorRoute, AppRoute::MenuRoute, AppRoute::KitchenRoute,
                            AppRoute::ReportsRoute, AppRoute::ProfileRoute};
  EXPECT_TRUE(waitUntil([&] { return shell->tabs() == all; }));
  EXPECT_EQ(shell->tabs(), all);
  EXPECT_EQ(shell->currentTab(), AppRoute::FloorRoute);
  // The counter is raised by the page factory in makeShell, so a single entry shows that no page
  // is made ahead of its first visit.
  EXPECT_EQ(built, (QMap<AppRoute, int>{{AppRoute::FloorRoute, 1}}));
  EXPECT_EQ(shell->shellLayout()->sidebar()->header()->companyName(), "Demo Bistro");
  EXPECT_EQ(shell->shellLayout()->sidebar()->header()->initial(), "D");

  // Kept to compare by address later: coming back has to show this very widget and not an equal
  // new one.
  QWidget *floor = shownPage(*shell);
  tap(*shell, AppRoute::MenuRoute);
  EXPECT_EQ(shell->currentTab(), AppRoute::MenuRoute);
  EXPECT_EQ(shownPage(*shell)->objectName(), "MenuRoute");
  EXPECT_TRUE(shell->shellLayout()->sidebar()->entries().at(1)->isSelected());
  tap(*shell, AppRoute::FloorRoute);
  EXPECT_EQ(shownPage(*shell), floor);
  // Still one each after returning to the floor, so the second visit did not call the factory.
  EXPECT_EQ(built, (QMap<AppRoute, int>{{AppRoute::FloorRoute, 1}, {AppRoute::MenuRoute, 1}}));
}

// Every step of a selection fade tints the entries' icons in another colour; the icons kept
// for them stay few however often the tabs are switched.
TEST_F(HomeShellPageTest, SwitchingTabsKeepsTheTintedIconsBounded) {
  signIn(kManager, kManagerPassword);
  auto shell = makeShell();
  KitContext &kit = KitContext::of(shell.get());
  // Motion is switched on explicitly, since with reduced motion there may be no fade and so no run
  // of colours to count.
  kit.setAccessibility({.highContrast = false, .reduceMotion = false});
  shell->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
  int most = 0;
  // Eight switches of 20 frames with 16 ms between them give each fade about 320 ms. The highest
  // count seen is kept, as a peak in the middle of a fade would be missed by looking only at the
  // end.
  for (int i = 0; i < 8; ++i) {
    // The shell opens on the floor, so starting with the menu makes each tap a real change of tab.
    tap(*shell, i % 2 ? AppRoute::FloorRoute : AppRoute::MenuRoute);
    // Each frame of the fade, as the window draws it.
    for (int frame = 0; frame < 20; ++frame) {
      // repaint() draws at once, whereas update() would let Qt merge several requests into one
      // frame.
      shell->repaint();
      QTest::qWait(16);
      most = std::max(most, kit.icons().tintedCount());
    }
  }
  EXPECT_LE(most, GlassIcons::kTintedKept);
  // Guards the limit above, which would also hold if no icon had been tinted at all.
  EXPECT_GT(most, 0);
}

// A tab page built on the page scaffold shows the shell's ambient background only: one is
// painted under the page, in every tab shown.
TEST_F(HomeShellPageTest, TabPagesPaintNoSecondAmbientBackground) {
  signIn(kManager, kManagerPassword);
  // Builds the shell directly because the plain widgets from makeShell have no scaffold, and so
  // could not bring a background of their own.
  HomeShellPage shell(scope, [](AppRoute tab) -> QWidget * {
    PageScaffoldFields fields;
    fields.title = routeName(tab);
    return new PageScaffold(std::move(fields));
  });
  shell.resize(1280, 820);
  shell.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
  // Counts visible backgrounds only; one that exists but is hidden does no harm to the picture.
  auto painted = [&] {
    int shown = 0;
    for (AmbientBackground *ambient : shell.findChildren<AmbientBackground *>())
      if (ambient->isVisible()) ++shown;
    return shown;
  };
  EXPECT_EQ(painted(), 1);
  tap(shell, AppRoute::MenuRoute);
  QCoreApplication::processEvents();
  EXPECT_EQ(painted(), 1);
}

TEST_F(HomeShellPageTest, ChangedFlagsKeepTheCurrentTabOrFallBackToTheFirst) {
  signIn(kManager, kManagerPassword);
  auto shell = makeShell();
  ASSERT_TRUE(shell->selectTab(AppRoute::ReportsRoute));
  // Reports survives losing the kitchen tab.
  setFlags({{featureKey(Feature::kitchenTab).toStdString(), false}});
  EXPECT_EQ(shell->tabs(), (QList{AppRoute::FloorRoute, AppRoute::MenuRoute, AppRoute::ReportsRoute,
                                  AppRoute::ProfileRoute}));
  EXPECT_EQ(shell->currentTab(), AppRoute::ReportsRoute);
  // Reports moves from index 3 to 2 when the kitchen tab before it goes, and the highlighted entry
  // has to move with it.
  EXPECT_EQ(shell->shellLayout()->navigation()->activeIndex(), 2);

  // Losing the reports tab itself sends the user to the first tab; its page goes.
  QPointer<QWidget> reports = shell->tabPage(AppRoute::ReportsRoute);
  setFlags({{featureKey(Feature::kitchenTab).toStdString(), false},
            {featureKey(Feature::reportsTab).toStdString(), false}});
  EXPECT_EQ(shell->tabs(),
            (QList{AppRoute::FloorRoute, AppRoute::MenuRoute, AppRoute::ProfileRoute}));
  EXPECT_EQ(shell->currentTab(), AppRoute::FloorRoute);
  EXPECT_EQ(shownPage(*shell)->objectName(), "FloorRoute");
  // A tab the user does not have is refused with false.
  EXPECT_FALSE(shell->selectTab(AppRoute::ReportsRoute));
  // Awaited, not checked at once, because the widget may be deleted only after control returns to
  // the event loop.
  EXPECT_TRUE(waitUntil([&] { return reports.isNull(); }));
}

TEST_F(HomeShellPageTest, ReadyItemsShowTheNoticeAndChimeUnlessMuted) {
  signIn(QStringLiteral("waiter@demo.example"), QStringLiteral("waiter-demo-pass"));
  ReadyMuteNotifier &mute = scope.read<ReadyMuteNotifier>();
  mute.setMuted(false);
  auto shell = makeShell({480, 820});
  shell->show();
  // An event sent before a socket is open would have no one to reach.
  ASSERT_TRUE(waitUntil([&] { return connected(); }));
  // Short timings let the first toast disappear by itself within the test, which the muted part
  // below waits for.
  OverlayLayer::of(shell.get()).setToastTimings({50, 300, 50});

  // The waiter's own branch: the server sends a waiter no other branch's events.
  emitReady({{"items",
              {{{"quantity", 2}, {"product_name", "Latte"}},
               {{"quantity", 1}, {"product_name", "Tost"}}}},
             {"table_names", {"Masa 4"}}});
  ASSERT_TRUE(waitUntil([&] { return toastOf(*shell) != nullptr; }));
  // Built from the shell's own translations, so the check does not depend on the language; the
  // separate contains check makes sure that the items really appear in it.
  const QString expected =
      readyToastText({"2× Latte, 1× Tost", "Masa 4"}, scope.read<Translations>());
  EXPECT_EQ(toastOf(*shell)->message(), expected);
  EXPECT_TRUE(expected.contains(QStringLiteral("2× Latte, 1× Tost")));
  EXPECT_FALSE(toastOf(*shell)->isError());
  // One event gives one chime, however many items it lists.
  EXPECT_EQ(chime->played, 1);

  // Without a table the text carries no trailing space; muted, it still shows, silently.
  mute.setMuted(true);
  // The first toast has to be gone before the next event, so that the wait below can only find the
  // new one.
  ASSERT_TRUE(waitUntil([&] { return toastOf(*shell) == nullptr; }));
  emitReady({{"items", {{{"quantity", 1}, {"product_name", "Çay"}}}}});
  ASSERT_TRUE(waitUntil([&] {
    Toast *toast = toastOf(*shell);
    return toast && toast->message().contains(QStringLiteral("1× Çay"));
  }));
  const QString text = toastOf(*shell)->message();
  EXPECT_EQ(text, text.trimmed());
  EXPECT_EQ(chime->played, 1);

  // Preparing is no news for the floor.
  server.realtime().emitEvent("demo", "order_item.prep_changed", "b-hall",
                              {{"status", "preparing"}, {"items", {{{"product_name", "Su"}}}}});
  // Nothing signals that a notice was left out, so the event simply gets time to arrive.
  QTest::qWait(200);
  EXPECT_FALSE(toastOf(*shell)->message().contains(QStringLiteral("Su")));
  mute.setMuted(false);
}

TEST_F(HomeShellPageTest, KitchenUserGetsTheBoardFirstAndNoReadyNotice) {
  signIn(QStringLiteral("kitchen@demo.example"), QStringLiteral("kitchen-demo-pass"));
  // The flag takes the kitchen tab only from users who also have the floor; for this user the
  // board is the main page and stays first.
  setFlags({{featureKey(Feature::kitchenTab).toStdString(), false}});
  auto shell = makeShell();
  shell->show();
  EXPECT_EQ(shell->tabs(), (QList{AppRoute::KitchenRoute, AppRoute::ProfileRoute}));
  EXPECT_EQ(shownPage(*shell)->objectName(), "KitchenRoute");
  ASSERT_TRUE(waitUntil([&] { return connected(); }));
  emitReady({{"items", {{{"quantity", 1}, {"product_name", "Latte"}}}}});
  // The server does send the event; the fixed wait gives a wrong toast or chime the time to show
  // up.
  QTest::qWait(300);
  EXPECT_EQ(toastOf(*shell), nullptr);
  EXPECT_EQ(chime->played, 0);
}

TEST_F(HomeShellPageTest, OfflineStripOpensOnlyWhileTheChannelIsOffline) {
  signIn(kManager, kManagerPassword);
  auto shell = makeShell();
  shell->show();
  OfflineBanner *banner = shell->offlineBanner();
  ASSERT_TRUE(waitUntil([&] { return connected(); }));
  EXPECT_FALSE(banner->isOpen());
  EXPECT_EQ(banner->height(), 0);

  // Record the sequence the client goes through after the server cuts every socket.
  QList<std::pair<RealtimeStatus, bool>> seen;
  int heightWhenOffline = -1;
  // Qt calls slots in the order they were connected, so this one runs after those connected while
  // the shell was built and sees the banner as they left it. The banner as context object ends the
  // connection when it is destroyed.
  QObject::connect(&scope.read<RealtimeClient>(), &RealtimeClient::statusChanged, banner,
                   [&](RealtimeStatus status) {
                     seen.append({status, banner->isOpen()});
                     if (status == RealtimeStatus::offline) heightWhenOffline = banner->height();
                   });
  server.realtime().dropAll();
  ASSERT_TRUE(waitUntil([&] { return banner->isOpen(); }));
  // The strip slides open rather than jumping.
  EXPECT_LT(heightWhenOffline, banner->openHeight());
  // The strip counts as open as soon as the slide starts; its full height comes later and is
  // awaited separately.
  ASSERT_TRUE(waitUntil([&] { return banner->height() == banner->openHeight(); }));
  EXPECT_EQ(banner->text(), scope.read<Translations>().text(TextKey(u"common.offline")));

  ASSERT_TRUE(waitUntil([&] { return connected(); }));
  // The strip closes as soon as the client tries again, at connecting, and not only when the
  // connection is back.
  EXPECT_EQ(seen, (QList<std::pair<RealtimeStatus, bool>>{{RealtimeStatus::offline, true},
                                                          {RealtimeStatus::connecting, false},
                                                          {RealtimeStatus::connected, false}}));
  ASSERT_TRUE(waitUntil([&] { return banner->height() == 0; }));
}

TEST_F(HomeShellPageTest, ShellPassesTheScreenCheck) {
  signIn(QStringLiteral("owner@demo.example"), QStringLiteral("owner-demo-pass"));
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return makeShell().release(); },
      {.translations = &scope.read<Translations>(), .prepare = {}});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
