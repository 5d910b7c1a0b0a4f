/*
 * Evaluates each password rule separately.
 */
#include "core/auth/password_rules.h"

#include <QList>

PasswordRules::PasswordRules(const QString &password, const QString &email) {
  // Counts an emoji as one, where QString::size() would count two UTF-16 units.
  const qsizetype codePoints = password.toUcs4().size();
  length = codePoints >= 10;
  maximum = codePoints <= 128;
  const QString name = email.section(QLatin1Char('@'), 0, 0).toLower();
  emailName = name.toUcs4().size() < 4 || !password.toLower().contains(name);
}
