#include "app/main_window.h"
#include "design/app_fonts.h"

#include <QApplication>
#include <QFont>

int main(int argc, char **argv) {
  QApplication::setOrganizationName(QStringLiteral("Zelpo"));
  QApplication::setApplicationName(QStringLiteral("Zelpo"));
  QApplication::setApplicationVersion(QStringLiteral(ZELPO_VERSION));
  QApplication app(argc, argv);
  if (registerAppFonts()) QApplication::setFont(QFont(kAppFontFamily));

  MainWindow window;
  window.show();
  window.activateWindow();
  return QApplication::exec();
}
