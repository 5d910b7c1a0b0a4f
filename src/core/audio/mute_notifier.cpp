/*
 * A sound switch that starts from its stored flag and writes each change back under the same key.
 */
#include "core/audio/mute_notifier.h"

#include "core/state/state_scope.h"
#include "core/storage/shared_preferences.h"

// The base is initialised first, so `key` is read before it is moved from.
MuteNotifier::MuteNotifier(SharedPreferences &preferences, QString key)
    : ValueNotifier<bool>(preferences.flag(key)),
      m_preferences(preferences),
      m_key(std::move(key)) {}

void MuteNotifier::setMuted(bool muted) {
  setValue(muted);
  m_preferences.setFlag(m_key, muted);
}

KitchenMuteNotifier::KitchenMuteNotifier(StateScope &scope)
    : MuteNotifier(scope.read<SharedPreferences>(), QStringLiteral("kitchen.muted")) {}

ReadyMuteNotifier::ReadyMuteNotifier(StateScope &scope)
    : MuteNotifier(scope.read<SharedPreferences>(), QStringLiteral("ready.muted")) {}
