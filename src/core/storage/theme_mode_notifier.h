#pragma once

#include "core/state/notifier.h"

#include <QString>

#include <optional>

class SharedPreferences;
class StateScope;

enum class ThemeMode { System, Light, Dark };

QString themeModeName(ThemeMode mode);
std::optional<ThemeMode> themeModeFromName(const QString &name);

// The persisted theme mode; system until the stored choice or the user says otherwise.
class ThemeModeNotifier : public ValueNotifier<ThemeMode> {
 public:
  explicit ThemeModeNotifier(StateScope &scope);

  // The mode changes at once; the name is stored without waiting.
  void setThemeMode(ThemeMode mode);
  bool userSet() const { return m_userSet; }

 private:
  SharedPreferences &m_preferences;
  bool m_userSet = false;
};
