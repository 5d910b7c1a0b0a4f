/*
 * Reduces a table's name to lower-case ASCII letters, digits and single hyphens, with "table"
 * standing in when nothing is left.
 */
#include "features/tables_admin/qr_file_name.h"

#include "core/i18n/turkish_letters.h"

#include <QRegularExpression>

QString qrFileName(const QString &tableName) {
  static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
  static const QRegularExpression edges(QStringLiteral("^-+|-+$"));
  QString name = tableName.toLower();
  // Folding must come before the replacement, or "ç" would turn into a hyphen.
  for (QChar &unit : name) unit = foldTurkishLetter(unit);
  name.replace(others, QStringLiteral("-"));
  name.remove(edges);
  if (name.isEmpty()) name = QStringLiteral("table");
  return name + QStringLiteral("-qr.png");
}
