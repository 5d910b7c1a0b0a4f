#include "design/app_fonts.h"

#include <QDirIterator>
#include <QFontDatabase>

bool registerAppFonts() {
  if (QFontDatabase::families().contains(kAppFontFamily)) return true;
  QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("Inter-*.otf")}, QDir::Files);
  while (it.hasNext()) QFontDatabase::addApplicationFont(it.next());
  return QFontDatabase::families().contains(kAppFontFamily);
}
