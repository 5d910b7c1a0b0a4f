#include "app/app_root.h"
#include "app/menu_option_picker.h"
#include "app/window_setup.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "core/storage/preferences_store.h"
#include "design/app_fonts.h"

#include <QApplication>
#include <QFont>
#include <QTimer>

int main(int argc, char **argv) {
  QApplication::setOrganizationName(QStringLiteral("Zelpo"));
  QApplication::setApplicationName(QStringLiteral("Zelpo"));
  QApplication::setApplicationVersion(QStringLiteral(ZELPO_VERSION));
  QApplication app(argc, argv);
  if (registerAppFonts()) QApplication::setFont(QFont(kAppFontFamily));

  // The one state container of the client; it outlives the window.
  StateScope scope;
  scope.read<PreferencesStore>();
  // The translation layer reads the saved locale before anything is shown.
  scope.read<Translations>();
  MenuOptionPicker picker;

  AppRoot root(scope, picker);
  configureWindow(root);
  // The window comes up while the root goes on building.
  QTimer::singleShot(0, &root, [&root] { showAndFocusWindow(root); });
  return QApplication::exec();
}
