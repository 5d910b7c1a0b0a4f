/*
 * Turns the theme modes into labelled options, waits for the user's choice and hands it to the
 * theme notifier. The list in appearanceModes() sets the order of the options, and
 * themeModeLabel() names them.
 */
#include "features/profile/appearance_picker.h"

#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/option_picker.h"

#include <QPointer>

const QList<ThemeMode> &appearanceModes() {
  static const QList<ThemeMode> modes = {ThemeMode::System, ThemeMode::Light, ThemeMode::Dark};
  return modes;
}

QString themeModeLabel(ThemeMode mode, const Translations &t) {
  switch (mode) {
    case ThemeMode::Light:
      return t.text(TextKey(u"profile.theme_light"));
    case ThemeMode::Dark:
      return t.text(TextKey(u"profile.theme_dark"));
    case ThemeMode::System:
      // System shares the final return, which also gives a value outside the enum a label.
      break;
  }
  return t.text(TextKey(u"profile.theme_system"));
}

QCoro::Task<> pickAppearance(QWidget *context, StateScope &scope) {
  // Becomes null if the widget is destroyed while the picker is open, which a plain pointer would
  // not show after the await.
  const QPointer<QWidget> shown(context);
  const Translations &translations = scope.read<Translations>();
  // Read before the await and used after it, so the notifier must outlive the open picker.
  ThemeModeNotifier &themeMode = scope.read<ThemeModeNotifier>();
  std::vector<PickerOption<ThemeMode>> options;
  for (ThemeMode mode : appearanceModes())
    options.push_back({mode, themeModeLabel(mode, translations)});
  // Built outside the await: GCC 12 destroys temporaries of a co_await expression twice.
  QCoro::Task<std::optional<ThemeMode>> choice = showOptionPicker<ThemeMode>(
      context, std::move(options), translations.text(TextKey(u"profile.appearance")),
      themeMode.value());
  const std::optional<ThemeMode> picked = co_await std::move(choice);
  if (!shown || !picked) co_return;
  themeMode.setThemeMode(*picked);
}
