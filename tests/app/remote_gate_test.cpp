/*
 * Checks how the gate around the page turns the fetched configuration into what the user sees: the
 * page with banners above it, a maintenance screen or a forced update. Most cases put a
 * configuration on the test server, have the client refresh it and then read the gate's state and
 * its banners or status page. Dismissals and snoozes pass through the preferences, which are
 * cleared before each fixture test. The update cases replace the function that opens addresses, so
 * no browser starts and the addresses are recorded instead. The last test covers the clamped text
 * alone.
 */
#include "app/remote_gate.h"
#include "app/announcement_banner.h"
#include "app/clamped_text.h"
#include "app/forced_update_screen.h"
#include "app/maintenance_screen.h"
#include "app/status_page.h"
#include "app/update_action.h"
#include "app/update_banner.h"
#include "app/update_panel.h"
#include "app_fixture.h"
#include "config_documents.h"
#include "core/config/remote_config_notifier.h"
#include "core/config/update_check.h"
#include "core/i18n/translations.h"
#include "core/storage/preferences_file.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/glass_surface.h"
#include "printers.h"

#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QTest>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// The title comes from the id and the body is empty, so the id is enough to tell announcements
// apart.
Json announcement(const char *id, const char *level = "info", bool dismissible = true) {
  return {{"id", id},
          {"level", level},
          {"title", std::string("Title ") + id},
          {"body", ""},
          {"dismissible", dismissible}};
}

// Goes under the "update" key of the configuration; only the version differs between uses.
Json recommended(const char *latest) {
  return {{"recommended", true},
          {"latest", latest},
          {"notes", "Faster floor"},
          {"download_url", "https://zelpo.example/download"}};
}

// What the banners above the page are, top to bottom: "update" or an announcement's id.
QStringList bannerNames(const RemoteGate &gate) {
  // The order of the banners is kept, so a test can compare order and content in one step.
  QStringList names;
  for (QWidget *banner : gate.banners()) {
    if (qobject_cast<UpdateBanner *>(banner))
      names.append(QStringLiteral("update"));
    else if (auto *a = qobject_cast<AnnouncementBanner *>(banner))
      names.append(a->announcement().id);
  }
  return names;
}

void click(QWidget *widget) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

class RemoteGateTest : public app_testing::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // Dismissals and snoozes of earlier tests must not leak in.
    openPreferencesFile()->clear();
  }

  RemoteConfigNotifier &config() { return scope.read<RemoteConfigNotifier>(); }

  // The server's configuration becomes `changes` over its default one, and the client
  // fetches it.
  void serve(const Json &changes) {
    // Each call starts from the default document again, so nothing from an earlier call stays. The
    // merge patch changes nested objects key by key but replaces an array such as the
    // announcements as a whole.
    Json document = ConfigDocuments::defaultConfig();
    document.merge_patch(changes);
    server.documents().setConfig(document);
    // Runs the fetch to its end, so the client has the new configuration before the test goes on.
    runTask(config().refresh());
  }

  // The scope's updater, made to open addresses into `opened` and answer `answer`.
  void fakeBrowser(bool answer) {
    // A reference to the settings of the scope's own updater, so the changes apply to the gates
    // built over that scope.
    UpdaterConfig &updater = scope.read<Updater>().config();
    updater.openUrl = [this, answer](const QUrl &url) {
      opened.append(url);
      return answer;
    };
    // Built after `openUrl` is replaced because it is handed that function; in the other order it
    // would hold the previous one.
    updater.updater = std::make_shared<InAppUpdater>(api->transferTransport(), updater.openUrl);
  }

  // The addresses passed to the replaced opener, in the order of the calls.
  QList<QUrl> opened;
};

TEST_F(RemoteGateTest, ShowsWhatTheConfigurationAsksForInItsOrder) {
  const Json three = Json::array({announcement("a1"), announcement("a2"), announcement("a3")});
  struct Case {
    const char *name;
    Json changes;
    RemoteGate::Shown shown;
    QStringList banners;
  };
  // The rows fix the precedence: a required update wins over maintenance, and maintenance wins
  // over the banners. Over the page at most two banners stand, the update first: with three
  // announcements it leaves room for a1 alone, and without it a1 and a2 show.
  const std::vector<Case> cases = {
      {"nothing", Json::object(), RemoteGate::Shown::page, {}},
      {"required and recommended",
       {{"update", {{"required", true}, {"recommended", true}, {"latest", "2.0.0"}}}},
       RemoteGate::Shown::forcedUpdate,
       {}},
      {"maintenance and required",
       {{"update", {{"required", true}}}, {"maintenance", {{"active", true}}}},
       RemoteGate::Shown::forcedUpdate,
       {}},
      {"maintenance", {{"maintenance", {{"active", true}}}}, RemoteGate::Shown::maintenance, {}},
      {"maintenance hides the banners",
       {{"maintenance", {{"active", true}}}, {"announcements", three}},
       RemoteGate::Shown::maintenance,
       {}},
      {"three announcements and an update",
       {{"update", recommended("2.0.0")}, {"announcements", three}},
       RemoteGate::Shown::page,
       {"update", "a1"}},
      {"three announcements", {{"announcements", three}}, RemoteGate::Shown::page, {"a1", "a2"}},
      {"an update alone", {{"update", recommended("2.0.0")}}, RemoteGate::Shown::page, {"update"}},
  };
  // One gate serves all the rows, so each row also tests the change from the state before it.
  RemoteGate gate(scope);
  auto *page = new QWidget;
  gate.setChild(page);
  gate.show();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    serve(c.changes);
    EXPECT_EQ(gate.shown(), c.shown);
    EXPECT_EQ(bannerNames(gate), c.banners);
    // The page is hidden behind a status page but stays the gate's child, so whatever it holds is
    // still there when it comes back.
    EXPECT_EQ(page->isVisible(), c.shown == RemoteGate::Shown::page);
    EXPECT_EQ(gate.child(), page);
    // The cast gives null both for a missing status page and for one of another kind, so the two
    // checks together cover the three states.
    EXPECT_EQ(qobject_cast<ForcedUpdateScreen *>(gate.statusPage()) != nullptr,
              c.shown == RemoteGate::Shown::forcedUpdate);
    EXPECT_EQ(qobject_cast<MaintenanceScreen *>(gate.statusPage()) != nullptr,
              c.shown == RemoteGate::Shown::maintenance);
  }
}

TEST_F(RemoteGateTest, MaintenanceShowsItsMessageAndRetryBringsThePageBack) {
  serve({{"maintenance", {{"active", true}, {"message", "Back at 14:00"}}}});
  RemoteGate gate(scope);
  // The guarded pointer lets the later check tell a page that was kept from one that was deleted.
  QPointer<QWidget> page = new QWidget;
  gate.setChild(page);
  gate.show();
  auto *maintenance = qobject_cast<MaintenanceScreen *>(gate.statusPage());
  ASSERT_TRUE(maintenance);
  EXPECT_EQ(maintenance->page()->body(), "Back at 14:00");

  // Set on the server without a refresh, so the client still believes in the maintenance until the
  // retry button makes it fetch.
  server.documents().setConfig(ConfigDocuments::defaultConfig());
  const size_t before = sent("GET", "/app/config").size();
  click(maintenance->retryButton());
  ASSERT_TRUE(waitUntil([&] { return gate.shown() == RemoteGate::Shown::page; }));
  // Compared with the count from before the click, since the set-up has already fetched the
  // configuration.
  EXPECT_GT(sent("GET", "/app/config").size(), before);
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->isVisible());

  // A fetch still running from the retry serves this refresh with one more fetch later.
  serve({{"maintenance", {{"active", true}}}});
  ASSERT_TRUE(waitUntil([&] { return qobject_cast<MaintenanceScreen *>(gate.statusPage()); }));
  maintenance = qobject_cast<MaintenanceScreen *>(gate.statusPage());
  // Without a message in the configuration the screen shows a text of its own, and not the one
  // from the earlier maintenance.
  EXPECT_FALSE(maintenance->page()->body().isEmpty());
  EXPECT_NE(maintenance->page()->body(), "Back at 14:00");
}

TEST_F(RemoteGateTest, DismissedAnnouncementsStayHiddenAcrossRestarts) {
  serve({{"announcements", Json::array({announcement("a1"), announcement("crit", "critical", false),
                                        announcement("a3")})}});
  {
    // This gate lives in a block of its own, so it is gone before the second run begins and cannot
    // pass its state on.
    RemoteGate gate(scope);
    gate.setChild(new QWidget);
    gate.show();
    // The third announcement is held back by the limit of two banners until one of the others is
    // dismissed.
    ASSERT_EQ(bannerNames(gate), (QStringList{"a1", "crit"}));
    auto *critical = qobject_cast<AnnouncementBanner *>(gate.banners().at(1));
    // An announcement that may not be dismissed gets no close button at all.
    EXPECT_EQ(critical->closeButton(), nullptr);
    auto *first = qobject_cast<AnnouncementBanner *>(gate.banners().at(0));
    ASSERT_TRUE(first->closeButton());
    click(first->closeButton());
    // The dismissal takes effect at once, and a3 moves up into the free place.
    EXPECT_EQ(bannerNames(gate), (QStringList{"crit", "a3"}));
  }
  // A new run reads the dismissals back; the critical one shows again.
  StateScope restarted;
  // The new scope gets its own token store and an API client for the same server, so the dismissal
  // has to reach it through the stored preferences.
  TokenStore &restartedTokens = restarted.override<TokenStore>(api_testing::isolatedTokenStore());
  restarted.override<ApiClient>(
      std::make_unique<ApiClient>(restartedTokens, api_testing::optionsFor(server)));
  // The new scope has fetched nothing yet; without this the gate would have no announcements to
  // filter.
  runTask(restarted.read<RemoteConfigNotifier>().refresh());
  RemoteGate gate(restarted);
  gate.setChild(new QWidget);
  EXPECT_EQ(bannerNames(gate), (QStringList{"crit", "a3"}));
}

TEST_F(RemoteGateTest, DismissingAnEmptyIdHidesEveryDismissibleOneWithoutId) {
  serve({{"announcements",
          Json::array({announcement(""), announcement(""), announcement("", "warning", false)})}});
  RemoteGate gate(scope);
  gate.setChild(new QWidget);
  gate.show();
  // Of the three announcements the first two show, both dismissible.
  ASSERT_EQ(gate.banners().size(), 2);
  click(qobject_cast<AnnouncementBanner *>(gate.banners().at(0))->closeButton());
  // Dismissals go by id, and both dismissible ones have the empty id, so one click hides the pair.
  // The warning has the same id but may not be dismissed, so it takes their place.
  ASSERT_EQ(gate.banners().size(), 1);
  auto *left = qobject_cast<AnnouncementBanner *>(gate.banners().at(0));
  EXPECT_EQ(left->announcement().level, AnnouncementLevel::warning);
}

TEST_F(RemoteGateTest, LaterSnoozesOnlyThatVersion) {
  serve({{"update", recommended("2.0.0")}});
  RemoteGate gate(scope);
  gate.setChild(new QWidget);
  gate.show();
  // `value(0)` gives null for an empty list where `at(0)` would stop the program, so a missing
  // banner fails the check below instead.
  auto *banner = qobject_cast<UpdateBanner *>(gate.banners().value(0));
  ASSERT_TRUE(banner);
  EXPECT_TRUE(banner->title().contains("2.0.0"));
  EXPECT_EQ(banner->details()->text(), "Faster floor");
  click(banner->laterButton());
  EXPECT_TRUE(gate.banners().isEmpty());

  // The snooze was stored for 2.0.0, so 2.1.0 is offered again.
  serve({{"update", recommended("2.1.0")}});
  ASSERT_EQ(bannerNames(gate), QStringList{"update"});
  // A required update ignores the snooze.
  serve({{"update", {{"required", true}, {"latest", "2.1.0"}}}});
  EXPECT_EQ(gate.shown(), RemoteGate::Shown::forcedUpdate);
}

// The version is written in the language's digits, as every other number on the page.
TEST_F(RemoteGateTest, TheVersionTakesTheLanguagesDigits) {
  Translations &translations = scope.read<Translations>();
  // Set before the gate is built, so the banner's first text is already in Arabic; the digits
  // change while the dots stay.
  translations.setAppLocale(QStringLiteral("ar"));
  serve({{"update", recommended("9.0.0")}});
  RemoteGate gate(scope);
  gate.setChild(new QWidget);
  gate.show();
  auto *banner = qobject_cast<UpdateBanner *>(gate.banners().value(0));
  ASSERT_TRUE(banner);
  EXPECT_TRUE(banner->title().contains(QStringLiteral("٩.٠.٠"))) << banner->title().toStdString();
  // Switched while the banner exists: the same widget must rewrite its title, without a new fetch.
  translations.setAppLocale(QStringLiteral("en"));
  EXPECT_TRUE(banner->title().contains(QStringLiteral("9.0.0"))) << banner->title().toStdString();
}

// Right to left a Latin announcement or update title starts at the right, as the page reads.
TEST_F(RemoteGateTest, BannerTextsStartAtTheReadingStartRightToLeft) {
  serve({{"update", recommended("2.0.0")}, {"announcements", Json::array({announcement("a1")})}});
  RemoteGate gate(scope);
  gate.setChild(new QWidget);
  // Set on the gate, from which the banners inherit it; the texts themselves stay Latin, the case
  // where a label could start on the wrong side.
  gate.setLayoutDirection(Qt::RightToLeft);
  gate.resize(900, 600);
  gate.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&gate));
  ASSERT_EQ(bannerNames(gate), (QStringList{"update", "a1"}));
  int checked = 0;
  for (QWidget *banner : gate.banners())
    for (QLabel *label : banner->findChildren<QLabel *>()) {
      // Labels without visible text, such as the one for an empty body, say nothing about where a
      // text starts.
      if (!label->isVisible() || label->text().isEmpty()) continue;
      ++checked;
      EXPECT_TRUE(label->alignment() & Qt::AlignRight) << label->text().toStdString();
      // Needed beside the right alignment: in a right-to-left widget Qt mirrors AlignRight to the
      // left unless AlignAbsolute is set.
      EXPECT_TRUE(label->alignment() & Qt::AlignAbsolute) << label->text().toStdString();
    }
  // Keeps the test from passing when the loop met no label it could check.
  EXPECT_GE(checked, 2);  // the update's title and the announcement's
}

// The update's buttons stand in a row of their own under its text, at the end, however wide
// the window; an update without notes or message shows no line for them. An announcement's
// close button ends the row of its title.
TEST_F(RemoteGateTest, TheUpdatesButtonsStandUnderItsTextAtTheEnd) {
  serve({{"update", {{"recommended", true}, {"latest", "2.0.0"}, {"notes", ""}}},
         {"announcements", Json::array({announcement("a1")})}});
  RemoteGate gate(scope);
  gate.setChild(new QWidget);
  // The narrow pass reuses the same gate, so the rows must also hold after a resize.
  for (const int width : {1280, 480}) {
    SCOPED_TRACE(width);
    gate.resize(width, 820);
    gate.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gate));
    // On the second pass the window is already exposed, so the wait above may return at once;
    // pending layout work is done here before anything is measured.
    QCoreApplication::processEvents();
    ASSERT_EQ(bannerNames(gate), (QStringList{"update", "a1"}));
    auto *update = qobject_cast<UpdateBanner *>(gate.banners()[0]);
    auto *notice = qobject_cast<AnnouncementBanner *>(gate.banners()[1]);
    // Moves a rectangle from the widget's own coordinates to the gate's, so parts of different
    // banners can be compared, and widens it to whole pixels.
    const auto inGate = [&](const QWidget *w, QRectF r) {
      return r.translated(w->mapTo(&gate, QPoint(0, 0))).toAlignedRect();
    };
    // Takes the area that reacts to a tap and not the widget's bounds, which are larger by the
    // room for the glow.
    const auto controlOf = [&](const Pressable *p) { return inGate(p, p->tapArea()); };
    const auto panelOf = [&](const QWidget *banner) {
      const auto *surface = banner->findChild<GlassSurface *>();
      return inGate(surface, surface->panelRect());
    };
    EXPECT_FALSE(update->details()->isVisible());
    QLabel *title = update->findChild<QLabel *>();
    const QRect titleRect = inGate(title, QRectF(title->rect()));
    const QRect later = controlOf(update->laterButton());
    const QRect run = controlOf(update->updateButton());
    // `bottom()` is the last pixel row inside the rectangle, so the buttons may begin right there
    // but not higher.
    EXPECT_GE(later.top(), titleRect.bottom());
    // The row ends at the panel's padding; a button's own bounds hold the room of its glow.
    const QRect runBounds = inGate(update->updateButton(), QRectF(update->updateButton()->rect()));
    // 12 is the panel's padding and 1 allows for rounding to whole pixels. With the panel's right
    // edge at 1000, the button's bounds may end from 987 to 989.
    EXPECT_NEAR(runBounds.right(), panelOf(update).right() - 12, 1);
    // Equal tops put both buttons in one row, and the later button must end before the update
    // button begins.
    EXPECT_EQ(later.top(), run.top());
    EXPECT_LT(later.right(), run.left());

    QLabel *headline = notice->findChild<QLabel *>();
    const QRect headlineRect = inGate(headline, QRectF(headline->rect()));
    const QRect close = controlOf(notice->closeButton());
    // The close button stands to the right of the whole title label, not below it or over it.
    EXPECT_GT(close.left(), headlineRect.right());
  }
}

TEST_F(RemoteGateTest, UpdateButtonIsDisabledWhileItRunsAndAFailureShows) {
  fakeBrowser(false);
  // The delay keeps the update running long enough to see the busy state and to click a second
  // time.
  server.faults().delay("GET", "/public/appcast/windows.xml", std::chrono::milliseconds(300));
  serve({{"update", {{"required", true}, {"message", "Please update today"}}}});
  RemoteGate gate(scope);
  gate.setChild(new QWidget);
  gate.show();
  auto *forced = qobject_cast<ForcedUpdateScreen *>(gate.statusPage());
  ASSERT_TRUE(forced);
  EXPECT_EQ(forced->page()->body(), "Please update today");
  EXPECT_EQ(forced->action()->icon(), "download_rounded");
  EXPECT_TRUE(forced->updateButton()->isTapEnabled());

  click(forced->updateButton());
  // Checked straight after the click, with no wait: the action must be busy before the click's
  // handling returns.
  EXPECT_TRUE(forced->action()->isBusy());
  EXPECT_FALSE(forced->updateButton()->isTapEnabled());
  // A click while the action runs must do nothing; the single request for the feed counted below
  // proves it.
  click(forced->updateButton());
  ASSERT_TRUE(waitUntil([&] { return !forced->action()->isBusy(); }));
  EXPECT_EQ(sent("GET", "/public/appcast/windows.xml").size(), 1u);
  // An address was handed to the opener, and its answer of false is what leads to the failure
  // shown.
  EXPECT_FALSE(opened.isEmpty());
  EXPECT_TRUE(forced->panel()->showsFailure());
  // The button works again after a failure, so the user can retry.
  EXPECT_TRUE(forced->updateButton()->isTapEnabled());

  // A refetch of the same configuration keeps the page and its failure.
  serve({{"update", {{"required", true}, {"message", "Please update today"}}}});
  // The same pointer means the screen was not rebuilt, which is why its failure is still there to
  // see.
  EXPECT_EQ(gate.statusPage(), forced);
  EXPECT_TRUE(forced->panel()->showsFailure());
}

TEST_F(RemoteGateTest, UpdateRouteFollowsTheBuildAndTheAddresses) {
  // Without a feed address and an in-app updater, what remains is the opener and the addresses in
  // the configuration.
  UpdaterConfig &updater = scope.read<Updater>().config();
  // A build without a feed: the browser when an address is a web address, else nothing.
  updater.feedUrl.reset();
  updater.updater.reset();
  updater.openUrl = [this](const QUrl &url) {
    opened.append(url);
    return true;
  };
  // Neither address counts as a web address, one for its scheme and the other for being empty, so
  // there is no route and the button is off.
  serve({{"update", {{"required", true}, {"download_url", "ftp://x"}, {"store_url", ""}}}});
  RemoteGate gate(scope);
  gate.setChild(new QWidget);
  auto *forced = qobject_cast<ForcedUpdateScreen *>(gate.statusPage());
  ASSERT_TRUE(forced);
  EXPECT_EQ(forced->action()->route(), UpdateRoute::none);
  EXPECT_FALSE(forced->updateButton()->isTapEnabled());
  EXPECT_FALSE(forced->panel()->showsBrowserHint());

  // The spaces around the address are deliberate: it must count as a web address, and the one
  // opened below has them trimmed.
  serve({{"update", {{"required", true}, {"store_url", " https://store.example/zelpo "}}}});
  // Looked up again, as the changed configuration may have brought a new screen.
  forced = qobject_cast<ForcedUpdateScreen *>(gate.statusPage());
  ASSERT_TRUE(forced);
  EXPECT_EQ(forced->action()->icon(), "open_in_new_rounded");
  EXPECT_TRUE(forced->panel()->showsBrowserHint());
  // Runs the action itself to its end in place of a click, so the opened address can be checked
  // without waiting.
  runTask(forced->action()->run());
  EXPECT_EQ(opened, QList<QUrl>{QUrl("https://store.example/zelpo")});
  EXPECT_FALSE(forced->panel()->showsFailure());
}

TEST(ClampedTextTest, LongNotesEndInAnEllipsisOnTheSecondLine) {
  ClampedText text(2);
  // 26 characters repeated 20 times make 520, more than two lines of 240 pixels can hold.
  text.setText(QString("Faster floor and kitchen. ").repeated(20));
  text.resize(240, text.heightForWidth(240));
  const QStringList lines = text.shownLines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines.at(1).endsWith(QChar(0x2026)));
  // The height is rounded up once for both lines together: a spacing of 15.4 gives 30.8 and so 31,
  // not twice 16.
  EXPECT_EQ(text.heightForWidth(240), int(std::ceil(QFontMetricsF(text.font()).lineSpacing() * 2)));
  // No resize follows, so the new text alone must renew the lines; a text that fits gets no
  // ellipsis.
  text.setText("Short");
  EXPECT_EQ(text.shownLines(), QStringList{"Short"});
}

}  // namespace
