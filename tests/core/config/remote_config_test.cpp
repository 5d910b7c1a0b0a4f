/*
 * Drives a RemoteConfigNotifier against a DevServer and judges it mostly by how many configuration
 * requests the server saw. Creating the notifier starts a first fetch by itself, so a test either
 * prepares the server beforehand or waits until fetchCount is 1 and nothing is running. Delays and
 * faults then hold a fetch open while further triggers arrive. Cached configuration and text
 * overrides go through the PreferencesStore, which each test points at its own temporary
 * directory. The last test parses documents without server or scope.
 */
#include "core/api/api_test_support.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations_revision.h"
#include "core/state/state_scope.h"
#include "core/storage/preferences_store.h"
#include "printers.h"
#include "run_task.h"

#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

using testing_support::runTask;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A preferences file of this test's own: test processes run side by side.
    m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    // Has to happen before the scope first reads its PreferencesStore.
    qputenv("XDG_CONFIG_HOME", m_configHome.path().toLocal8Bit());
    ASSERT_NE(server.start(), 0);
    TokenStore &tokens = scope.override<TokenStore>(api_testing::isolatedTokenStore());
    api = &scope.override<ApiClient>(
        std::make_unique<ApiClient>(tokens, api_testing::optionsFor(server)));
  }
  // The timing counts only on the first call, which creates the notifier; later calls return the
  // same one and ignore it.
  RemoteConfigNotifier &notifier(RemoteConfigTiming timing = {}) {
    if (!scope.has<RemoteConfigNotifier>())
      scope.override<RemoteConfigNotifier>(std::make_unique<RemoteConfigNotifier>(scope, timing));
    return scope.read<RemoteConfigNotifier>();
  }
  qsizetype configRequests() {
    return server.requestLog().count("GET", QStringLiteral("/app/config"));
  }
  void setConfig(Json config) { server.documents().setConfig(std::move(config)); }

  void TearDown() override { qputenv("XDG_CONFIG_HOME", m_savedConfigHome); }

  QTemporaryDir m_configHome;
  QByteArray m_savedConfigHome;
  // Destroyed after the scope declared below it, so the notifier and its client are gone before
  // their server.
  DevServer server{DevServerOptions::forTests()};
  StateScope scope;
  ApiClient *api = nullptr;
};

TEST_F(RemoteConfigTest, FlagsAreOnOnlyWhenAbsentOrTrue) {
  setConfig({{"version", 2},
             {"flags",
              {{"reviews", false},
               {"payments.split", nullptr},
               {"kitchen.tab", "true"},
               {"menu.management", 1},
               {"reports.tab", true}}}});
  RemoteConfigNotifier &config = notifier();
  ASSERT_TRUE(waitUntil([&] { return config.value().version == 2; }));
  // The value must be the boolean true: false, null, the text "true" and the number 1 all turn a
  // flag off.
  EXPECT_FALSE(config.featureFlag(Feature::reviews));
  EXPECT_FALSE(config.featureFlag(Feature::splitPayment));
  EXPECT_FALSE(config.featureFlag(Feature::kitchenTab));
  EXPECT_FALSE(config.featureFlag(Feature::menuManagement));
  EXPECT_TRUE(config.featureFlag(Feature::reportsTab));
  // This flag is not in the document, and an absent flag counts as on.
  EXPECT_TRUE(config.featureFlag(Feature::floorOpenBill));
  const auto entries = server.requestLog().matching("GET", QStringLiteral("/app/config"));
  EXPECT_EQ(entries.at(0).query.queryItemValue(QStringLiteral("platform")), "windows");
}

TEST_F(RemoteConfigTest, ThreeTriggersDuringOneFetchCauseExactlyOneMore) {
  RemoteConfigNotifier &config = notifier();
  // The start-up fetch must be over first, or it would take the delay meant for the next one.
  ASSERT_TRUE(waitUntil([&] { return config.fetchCount() == 1 && !config.fetching(); }));
  server.faults().delay("GET", QStringLiteral("/app/config"), 200ms, 1);
  QCoro::Task<> loop = config.refresh();
  ASSERT_TRUE(waitUntil([&] { return configRequests() == 2; }));
  // These calls fall within the 200 ms delay and send nothing themselves; they only mark that the
  // running loop has to fetch once more.
  for (int i = 0; i < 3; ++i) runTask(config.refresh());
  runTask(std::move(loop));
  // One request at start, the delayed one, and a single one for the three triggers together.
  EXPECT_EQ(configRequests(), 3);
}

TEST_F(RemoteConfigTest, MaintenanceMetDuringAFetchAsksForOneMore) {
  RemoteConfigNotifier &config = notifier();
  ASSERT_TRUE(waitUntil([&] { return config.fetchCount() == 1 && !config.fetching(); }));
  // While the configuration request waits, another request meets the maintenance; the
  // answer in flight may predate it, so one more fetch must follow.
  server.faults().delay("GET", QStringLiteral("/app/config"), 300ms, 1);
  server.faults().failNext("GET", QStringLiteral("/me"), 503, QStringLiteral("maintenance"));
  QCoro::Task<> loop = config.refresh();
  ASSERT_TRUE(waitUntil([&] { return configRequests() == 2; }));
  EXPECT_THROW(runTask(api->get(QStringLiteral("/me"))), AppError);
  // Proves that the maintenance was met while the configuration request was still open; otherwise
  // the count below would say nothing.
  ASSERT_TRUE(config.fetching());
  runTask(std::move(loop));
  EXPECT_EQ(configRequests(), 3);
  EXPECT_EQ(config.fetchCount(), 3);
}

TEST_F(RemoteConfigTest, FlagNotifierChangesOnlyWithItsFlag) {
  RemoteConfigNotifier &config = notifier();
  ASSERT_TRUE(waitUntil([&] { return config.fetchCount() == 1 && !config.fetching(); }));
  auto reviews = config.featureFlagNotifier(Feature::reviews);
  int changes = 0;
  QObject::connect(reviews.get(), &NotifierBase::changed, [&] { ++changes; });
  // Here "reviews" is absent and so stays on, while another flag goes off: the configuration
  // changes but this notifier keeps silent. In version 6 it turns false, which is the one change
  // counted.
  setConfig({{"version", 5}, {"flags", {{"kitchen.tab", false}}}});
  runTask(config.refresh());
  EXPECT_EQ(changes, 0);
  setConfig({{"version", 6}, {"flags", {{"reviews", false}}}});
  runTask(config.refresh());
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(reviews->value());
}

TEST_F(RemoteConfigTest, CachedFlagsApplyBeforeTheFirstFetch) {
  // Saved before the notifier exists, because it takes up the cached copy when it starts.
  scope.read<PreferencesStore>().saveRemoteConfig(
      {{"version", 3},
       {"flags", {{"reviews", false}}},
       {"settings", {{"floor", {{"attention_minutes", 20}}}}}});
  // Holds the first answer back for 500 ms, so the values checked below can come only from the
  // cache.
  server.faults().delay("GET", QStringLiteral("/app/config"), 500ms, 1);
  RemoteConfigNotifier &config = notifier();
  ASSERT_TRUE(waitUntil([&] { return configRequests() == 1; }));
  EXPECT_EQ(config.value().version, 3);  // the fetch still waits for its answer
  EXPECT_FALSE(config.featureFlag(Feature::reviews));
  EXPECT_EQ(config.remoteSettings(QStringLiteral("floor")), (Json{{"attention_minutes", 20}}));
  EXPECT_FALSE(config.value().maintenance.active);
}

// Held from creation (the client's start until its first frame): the cached copy applies,
// every fetch asked for meanwhile waits, and the release runs them as one.
TEST_F(RemoteConfigTest, HeldFetchesWaitForTheReleaseAndRunAsOne) {
  scope.read<PreferencesStore>().saveRemoteConfig(
      {{"version", 3}, {"flags", {{"reviews", false}}}});
  setConfig({{"version", 4}});
  RemoteConfigNotifier &config = notifier();
  // Called right after the creation, before the event loop runs again, so the start-up fetch is
  // held as well.
  config.holdFetches();
  ASSERT_TRUE(waitUntil([&] { return config.value().version == 3; }));
  runTask(config.refresh());
  runTask(config.refresh());
  // Gives a request that should not be sent the time to show up.
  QTest::qWait(100);
  EXPECT_EQ(configRequests(), 0);
  EXPECT_EQ(config.fetchCount(), 0);

  config.releaseFetches();
  ASSERT_TRUE(waitUntil([&] { return config.value().version == 4 && !config.fetching(); }));
  // A second release finds nothing waiting and must not cause another fetch.
  config.releaseFetches();
  QTest::qWait(100);
  EXPECT_EQ(configRequests(), 1);
}

TEST_F(RemoteConfigTest, OverridesAreStoredOnlyWhenAllTenLanguagesArrived) {
  PreferencesStore &preferences = scope.read<PreferencesStore>();
  TranslationsRevision &revision = scope.read<TranslationsRevision>();
  const int storedVersion = preferences.readTextOverridesVersion();
  const auto storedTr = preferences.readTextOverrides(QStringLiteral("tr"));
  // Counted from the stored version, so the server's texts are newer whatever the preferences
  // hold.
  const int newVersion = storedVersion + 11;
  setConfig({{"version", 4}, {"translations_version", newVersion}});
  server.documents().setTranslations(QStringLiteral("tr"), {{"auth.login.title", "Merhaba"}});
  // Fails one language once. The download goes through the languages in turn and stops there, so
  // "ru" is not asked for and the "tr" texts already received are thrown away.
  server.faults().failNext("GET", QStringLiteral("/app/translations/pt"), 500,
                           QStringLiteral("internal"));

  RemoteConfigNotifier &config = notifier();
  ASSERT_TRUE(waitUntil([&] { return config.value().version == 4; }));
  ASSERT_TRUE(waitUntil([&] {
    return server.requestLog().count("GET", QStringLiteral("/app/translations/pt")) == 1;
  }));
  QTest::qWait(50);
  EXPECT_EQ(server.requestLog().count("GET", QStringLiteral("/app/translations/ru")), 0);
  EXPECT_EQ(preferences.readTextOverridesVersion(), storedVersion);
  EXPECT_EQ(preferences.readTextOverrides(QStringLiteral("tr")), storedTr);
  EXPECT_EQ(revision.value(), 0);

  // The stored version is still the old one, so this fetch downloads the languages again. Now all
  // succeed, the texts and version are stored, and the revision rises by one.
  runTask(config.refresh());
  EXPECT_EQ(preferences.readTextOverridesVersion(), newVersion);
  EXPECT_EQ(
      preferences.readTextOverrides(QStringLiteral("tr")).value(QStringLiteral("auth.login.title")),
      "Merhaba");
  EXPECT_EQ(revision.value(), 1);
}

TEST_F(RemoteConfigTest, ServerStuckInMaintenanceSeesOnlyAFewConfigRequestsPerMinute) {
  server.faults().failNext("GET", QStringLiteral("/app/config"), 503, QStringLiteral("maintenance"),
                           -1);
  server.faults().failNext("GET", QStringLiteral("/me"), 503, QStringLiteral("maintenance"), -1);
  RemoteConfigTiming timing;
  // The 15 s gap shrinks to 150 ms. In about 620 ms that allows requests at 0, 150, 300, 450 and
  // 600 ms, which is five; the limit of six leaves one to spare.
  timing.scale = 0.01;  // a minute passes in 600 ms
  notifier(timing);
  QElapsedTimer clock;
  clock.start();
  // Other requests keep meeting the maintenance as well.
  while (clock.elapsed() < 600) {
    // Each of these calls meets the maintenance and so asks for a fetch, but that must not shorten
    // the gap between configuration requests. The error itself is expected and dropped.
    try {
      runTask(api->get(QStringLiteral("/me")));
    } catch (const AppError &) {
    }
  }
  QTest::qWait(20);
  EXPECT_GE(configRequests(), 1);
  EXPECT_LE(configRequests(), 6);  // one at start, then one per 15 s gap
}

TEST(RemoteConfigReadingTest, BrandingAndAnnouncements) {
  for (const char *accent : {"#d9733b", "#D9733B"})
    EXPECT_EQ(accentColorFrom(QString::fromLatin1(accent)), QColor(0xD9, 0x73, 0x3B)) << accent;
  // An accent is a # with exactly six hex digits. The last entry has the right length but holds a
  // plus sign, which a plain number parser could accept.
  for (const char *accent : {"d9733b", "#d9733", "#d9733bff", "#g9733b", "#+9733b"})
    EXPECT_EQ(accentColorFrom(QString::fromLatin1(accent)), std::nullopt) << accent;

  const RemoteConfig config = RemoteConfig::fromJson(
      {{"branding", {{"accent_color", "#102030"}}},
       {"settings", {{"display", {{"glass_quality", "low"}}}, {"floor", {1, 2}}}},
       {"announcements",
        {{{"id", "a1"}, {"level", "critical"}}, {{"id", "a2"}, {"dismissible", false}}}}});
  // The document names no currency, so the default applies.
  EXPECT_EQ(config.currency, "TRY");
  EXPECT_EQ(config.accentColor, QColor(0x10, 0x20, 0x30));
  // A settings group has to be an object; the array given for "floor" is left out while the rest
  // of the document is kept.
  EXPECT_FALSE(config.settings.contains(QStringLiteral("floor")));
  ASSERT_EQ(config.announcements.size(), 2);
  EXPECT_EQ(config.announcements[0].level, AnnouncementLevel::critical);
  EXPECT_TRUE(config.announcements[0].dismissible);
  EXPECT_FALSE(config.announcements[1].dismissible);
  // A section of the wrong type is not skipped like a bad settings group: it makes the whole parse
  // throw.
  EXPECT_THROW(RemoteConfig::fromJson({{"branding", "red"}}), std::exception);
  EXPECT_EQ(config.toCachedJson().size(), 4u);
}

}  // namespace
