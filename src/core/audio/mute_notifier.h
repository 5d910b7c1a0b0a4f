#pragma once

#include "core/state/notifier.h"

#include <QString>

class SharedPreferences;
class StateScope;

// A persisted sound switch; true means muted. Absent or unreadable reads as not muted.
class MuteNotifier : public ValueNotifier<bool> {
 public:
  MuteNotifier(SharedPreferences &preferences, QString key);

  // Switches at once; the value is stored without waiting.
  void setMuted(bool muted);

 private:
  SharedPreferences &m_preferences;
  QString m_key;
};

// The kitchen's chime for new tickets ("kitchen.muted").
class KitchenMuteNotifier : public MuteNotifier {
 public:
  explicit KitchenMuteNotifier(StateScope &scope);
};

// The chime of the "ready to serve" notice ("ready.muted").
class ReadyMuteNotifier : public MuteNotifier {
 public:
  explicit ReadyMuteNotifier(StateScope &scope);
};
