#pragma once

#include "core/state/notifier.h"
#include "features/kitchen/station.h"

#include <optional>

class SharedPreferences;
class StateScope;

// kitchenStationProvider: the station the kitchen shows; none means all stations. The choice
// is kept in "kitchen.station" and survives restarts.
class KitchenStationNotifier : public ValueNotifier<std::optional<Station>> {
 public:
  explicit KitchenStationNotifier(StateScope &scope);
  explicit KitchenStationNotifier(SharedPreferences &preferences);

  // Sets the station and stores its name (the empty text for all stations).
  void setStation(std::optional<Station> station);

 private:
  SharedPreferences &m_preferences;
};
