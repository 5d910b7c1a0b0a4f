/*
 * Checks that the kitchen and ready mute switches start unmuted, keep separate values, and store a
 * change so that a later StateScope reads it back.
 */
#include "core/audio/mute_notifier.h"

#include "core/state/state_scope.h"

#include "../storage/preferences_fixture.h"

#include <QSignalSpy>

namespace {

class MuteNotifierTest : public PreferencesFixture {};

TEST_F(MuteNotifierTest, FreshInstallIsNotMutedAndKitchenMuteSurvivesARestart) {
  {
    // This scope ends before nextRun is made, so the second run can know the mute only from the
    // stored preferences.
    StateScope scope;
    auto &kitchen = scope.read<KitchenMuteNotifier>();
    EXPECT_FALSE(kitchen.value());
    EXPECT_FALSE(scope.read<ReadyMuteNotifier>().value());
    QSignalSpy changed(&kitchen, &NotifierBase::changed);
    kitchen.setMuted(true);
    EXPECT_TRUE(kitchen.value());
    EXPECT_EQ(changed.count(), 1);
  }
  StateScope nextRun;
  EXPECT_TRUE(nextRun.read<KitchenMuteNotifier>().value());
  EXPECT_FALSE(nextRun.read<ReadyMuteNotifier>().value());
}

TEST_F(MuteNotifierTest, StoredValueOfAnotherTypeReadsNotMuted) {
  // Neither the number 1 nor the text "yes" is converted to true.
  storeRaw("ready.muted", 1);
  storeRaw("kitchen.muted", "yes");
  StateScope scope;
  EXPECT_FALSE(scope.read<ReadyMuteNotifier>().value());
  EXPECT_FALSE(scope.read<KitchenMuteNotifier>().value());
}

}  // namespace
