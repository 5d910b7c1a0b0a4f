/*
 * Takes the first character of up to two words and upper-cases it, so "ada maria lopez" gives
 * "AM".
 */
#include "features/profile/user_initials.h"

#include <QRegularExpression>
#include <QStringList>

QString userInitials(const QString &name) {
  static const QRegularExpression whitespace(QStringLiteral("\\s+"),
                                             QRegularExpression::UseUnicodePropertiesOption);
  // Splitting an empty name still yields one empty word, which the loop skips, so the result is
  // empty.
  const QStringList words = name.trimmed().split(whitespace);
  QString initials;
  for (qsizetype i = 0; i < std::min<qsizetype>(2, words.size()); ++i) {
    const QString &word = words[i];
    if (word.isEmpty()) continue;
    // A letter outside the basic plane is two UTF-16 units; never split it.
    const qsizetype length = word.size() > 1 && word[0].isHighSurrogate() ? 2 : 1;
    initials += word.left(length).toUpper();
  }
  return initials;
}
