/*
 * Keeps the chosen station in memory and in the preferences: the constructor restores it, and
 * setStation updates both.
 */
#include "features/kitchen/kitchen_station_notifier.h"

#include "core/state/state_scope.h"
#include "core/storage/shared_preferences.h"

namespace {
const QString kStationKey = QStringLiteral("kitchen.station");
}

KitchenStationNotifier::KitchenStationNotifier(StateScope &scope)
    : KitchenStationNotifier(scope.read<SharedPreferences>()) {}

KitchenStationNotifier::KitchenStationNotifier(SharedPreferences &preferences)
    : m_preferences(preferences) {
  const std::optional<QString> stored = m_preferences.text(kStationKey);
  // Missing and empty text both skip parseStation, so the value stays at its default.
  if (stored && !stored->isEmpty()) setValue(parseStation(*stored));
}

void KitchenStationNotifier::setStation(std::optional<Station> station) {
  setValue(station);
  m_preferences.setText(kStationKey, station ? enumValueName(*station) : QString());
}
