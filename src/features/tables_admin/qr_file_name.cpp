#include "features/tables_admin/qr_file_name.h"

#include <QRegularExpression>

QChar foldTurkishLetter(QChar letter) {
  switch (letter.unicode()) {
    case u'ç':
      return u'c';
    case u'ğ':
      return u'g';
    case u'ı':
      return u'i';
    case u'ö':
      return u'o';
    case u'ş':
      return u's';
    case u'ü':
      return u'u';
    case u'â':
      return u'a';
    case u'î':
      return u'i';
    case u'û':
      return u'u';
    default:
      return letter;
  }
}

QString qrFileName(const QString &tableName) {
  static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
  static const QRegularExpression edges(QStringLiteral("^-+|-+$"));
  QString name = tableName.toLower();
  for (QChar &unit : name) unit = foldTurkishLetter(unit);
  name.replace(others, QStringLiteral("-"));
  name.remove(edges);
  if (name.isEmpty()) name = QStringLiteral("table");
  return name + QStringLiteral("-qr.png");
}
