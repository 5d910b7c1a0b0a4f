/*
 * Tests the typed readers and writers of PreferencesStore against a real preferences file that the
 * fixture empties around each test. Values are written through the store, or put in raw to imitate
 * damaged data, and then read back. Unusable data has to read as absent, as -1 or as an empty map,
 * not raise an error.
 */
#include "core/storage/preferences_store.h"

#include "preferences_fixture.h"
#include "printers.h"

namespace {

class PreferencesStoreTest : public PreferencesFixture {};

TEST_F(PreferencesStoreTest, RemoteConfigRoundTripsAndBadTextReadsAsAbsent) {
  PreferencesStore store;
  EXPECT_EQ(store.loadRemoteConfigJson(), std::nullopt);
  const Json config = {
      {"version", 3}, {"flags", {{"reviews", false}}}, {"settings", Json::object()}};
  store.saveRemoteConfig(config);
  // A second store has nothing remembered from the write, so the value must come from the file.
  EXPECT_EQ(PreferencesStore().loadRemoteConfigJson(), config);

  // Broken JSON, valid JSON that is not an object, and empty text all count as absent.
  for (const char *stored : {"{not json", "[1,2,3]", "\"text\"", ""}) {
    storeRaw("zelpo.remote_config", QString::fromUtf8(stored));
    EXPECT_EQ(store.loadRemoteConfigJson(), std::nullopt) << stored;
  }
}

TEST_F(PreferencesStoreTest, TextOverridesVersionIsMinusOneUntilWritten) {
  PreferencesStore store;
  EXPECT_EQ(store.readTextOverridesVersion(), -1);
  // Zero is a real version and must stay distinct from the -1 that means nothing usable is stored.
  store.writeTextOverridesVersion(0);
  EXPECT_EQ(store.readTextOverridesVersion(), 0);
  storeRaw("zelpo.text_overrides_version", "seven");
  EXPECT_EQ(store.readTextOverridesVersion(), -1);
}

TEST_F(PreferencesStoreTest, TextOverridesArePerLanguageAndValuesBecomeText) {
  PreferencesStore store;
  store.writeTextOverrides("de", {{"bill.title", "Rechnung"}, {"common.back", "Zurück"}});
  EXPECT_EQ(store.readTextOverrides("de"),
            (QMap<QString, QString>{{"bill.title", "Rechnung"}, {"common.back", "Zurück"}}));
  EXPECT_TRUE(store.readTextOverrides("fr").isEmpty());

  storeRaw("zelpo.text_overrides.fr", R"({"a.count": 4, "a.on": true})");
  EXPECT_EQ(store.readTextOverrides("fr"),
            (QMap<QString, QString>{{"a.count", "4"}, {"a.on", "true"}}));
  storeRaw("zelpo.text_overrides.fr", "[\"list\"]");
  EXPECT_TRUE(store.readTextOverrides("fr").isEmpty());
}

TEST_F(PreferencesStoreTest, SnoozedUpdateIsAbsentUntilSaved) {
  PreferencesStore store;
  EXPECT_EQ(store.readSnoozedUpdate(), std::nullopt);
  store.saveSnoozedUpdate("2.4.0");
  EXPECT_EQ(PreferencesStore().readSnoozedUpdate(), QString("2.4.0"));
}

TEST_F(PreferencesStoreTest, DismissedAnnouncementsKeepFiftyNewestPlusTheNewOne) {
  PreferencesStore store;
  EXPECT_TRUE(store.readDismissedAnnouncements().isEmpty());
  store.addDismissedAnnouncement("only");
  EXPECT_EQ(PreferencesStore().readDismissedAnnouncements(), QStringList{"only"});

  // Dismissing the same announcement again must not add a second entry.
  store.addDismissedAnnouncement("only");
  EXPECT_EQ(store.readDismissedAnnouncements(), QStringList{"only"});

  QStringList earlier;
  // Stores a0 to a50, which is 51 entries. Adding one keeps the newest 50, a1 to a50, and appends
  // the new one, so the list again has 51 and a0 is gone.
  for (int i = 0; i < 51; ++i) earlier << QStringLiteral("a%1").arg(i);
  storeRaw("zelpo.dismissed_announcements", earlier);
  store.addDismissedAnnouncement("new");
  const QStringList kept = store.readDismissedAnnouncements();
  ASSERT_EQ(kept.size(), 51);
  EXPECT_EQ(kept.first(), "a1");
  EXPECT_EQ(kept.at(49), "a50");
  EXPECT_EQ(kept.last(), "new");
}

}  // namespace
