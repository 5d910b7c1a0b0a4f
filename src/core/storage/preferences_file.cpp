#include "core/storage/preferences_file.h"

#include <QDir>
#include <QStandardPaths>

std::unique_ptr<QSettings> openPreferencesFile() {
  // An explicit path (rather than the native store) keeps one format on every platform and
  // lets tests redirect it with QStandardPaths' test mode.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  return std::make_unique<QSettings>(QDir(folder).filePath(QStringLiteral("preferences.ini")),
                                     QSettings::IniFormat);
}
