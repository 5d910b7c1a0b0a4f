#include "core/storage/theme_mode_notifier.h"

#include "core/state/state_scope.h"
#include "core/storage/shared_preferences.h"

namespace {
const QString themeModeKey = QStringLiteral("zelpo.theme_mode");
}

QString themeModeName(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::Light:
      return QStringLiteral("light");
    case ThemeMode::Dark:
      return QStringLiteral("dark");
    case ThemeMode::System:
      break;
  }
  return QStringLiteral("system");
}

std::optional<ThemeMode> themeModeFromName(const QString &name) {
  for (ThemeMode mode : {ThemeMode::System, ThemeMode::Light, ThemeMode::Dark})
    if (themeModeName(mode) == name) return mode;
  return std::nullopt;
}

ThemeModeNotifier::ThemeModeNotifier(StateScope &scope)
    : ValueNotifier<ThemeMode>(ThemeMode::System), m_preferences(scope.read<SharedPreferences>()) {
  // The shared preferences are already in memory, so the stored mode is there before anyone
  // can choose one; an unknown name leaves system.
  if (const auto stored = m_preferences.text(themeModeKey))
    if (const auto mode = themeModeFromName(*stored)) setValue(*mode);
}

void ThemeModeNotifier::setThemeMode(ThemeMode mode) {
  m_userSet = true;
  setValue(mode);
  m_preferences.setText(themeModeKey, themeModeName(mode));
}
