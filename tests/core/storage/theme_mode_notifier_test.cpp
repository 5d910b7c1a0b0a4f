/*
 * Tests how the theme mode starts, changes and is remembered. A StateScope stands for one run of
 * the client: it supplies the notifier, and a later scope sees just what reached the preferences
 * file.
 */
#include "core/storage/theme_mode_notifier.h"

#include "core/state/state_scope.h"
#include "core/storage/shared_preferences.h"

#include "preferences_fixture.h"

#include <QSignalSpy>

namespace {

class ThemeModeNotifierTest : public PreferencesFixture {};

TEST_F(ThemeModeNotifierTest, StartsAsSystemWithoutAStoredMode) {
  StateScope scope;
  EXPECT_EQ(scope.read<ThemeModeNotifier>().value(), ThemeMode::System);
}

TEST_F(ThemeModeNotifierTest, ChosenModeIsStoredAndReadNextRun) {
  {
    StateScope scope;
    auto &notifier = scope.read<ThemeModeNotifier>();
    QSignalSpy changed(&notifier, &NotifierBase::changed);
    notifier.setThemeMode(ThemeMode::Dark);
    EXPECT_EQ(notifier.value(), ThemeMode::Dark);
    EXPECT_TRUE(notifier.userSet());
    EXPECT_EQ(changed.count(), 1);
  }
  StateScope nextRun;
  EXPECT_EQ(nextRun.read<ThemeModeNotifier>().value(), ThemeMode::Dark);
  // A mode read from storage doesn't count as chosen by the user in this run.
  EXPECT_FALSE(nextRun.read<ThemeModeNotifier>().userSet());
}

TEST_F(ThemeModeNotifierTest, UnknownStoredNameLeavesSystem) {
  storeRaw("zelpo.theme_mode", "sepia");
  StateScope scope;
  EXPECT_EQ(scope.read<ThemeModeNotifier>().value(), ThemeMode::System);
}

TEST_F(ThemeModeNotifierTest, ChoiceRightAfterStartWinsOverTheStoredMode) {
  storeRaw("zelpo.theme_mode", "light");
  StateScope scope;
  auto &notifier = scope.read<ThemeModeNotifier>();
  // The choice comes straight after the notifier is made, so a stored "light" that loads late must
  // not overwrite it, on screen or in the preferences.
  notifier.setThemeMode(ThemeMode::Dark);
  EXPECT_EQ(notifier.value(), ThemeMode::Dark);
  EXPECT_EQ(scope.read<SharedPreferences>().text("zelpo.theme_mode"), QString("dark"));
}

}  // namespace
