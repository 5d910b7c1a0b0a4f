/*
 * Stateless helpers that turn text into numbers, amounts into text and entries into a list,
 * without reporting errors.
 */
#include "features/settings/bill_rules_form.h"

#include <QRegularExpression>

namespace bill_rules_form {

qint64 wholeNumberOf(QStringView text) {
  static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
  const QString trimmed = text.trimmed().toString();
  if (!whole.match(trimmed).hasMatch()) return 0;
  bool ok = false;
  // The pattern sets no limit on length, so the conversion can still fail: 9223372036854775808 is
  // one too large for qint64 and gives 0.
  const qint64 value = trimmed.toLongLong(&ok);
  return ok ? value : 0;
}

QString moneyFieldText(qint64 minor) {
  if (minor == 0) return {};
  const qint64 whole = minor / 100;
  const qint64 cents = minor % 100;
  // The sign is kept apart because the division can lose it: -50 has a whole part of 0 and must
  // read "-0.50".
  const QString sign = minor < 0 ? QStringLiteral("-") : QString();
  return sign + QString::number(qAbs(whole)) + u'.' +
         QStringLiteral("%1").arg(qAbs(cents), 2, 10, QLatin1Char('0'));
}

QList<QString> withReason(const QList<QString> &reasons, const QString &entry) {
  const QString text = entry.trimmed();
  if (text.isEmpty() || reasons.contains(text) || reasons.size() >= kMaxReasons) return reasons;
  QList<QString> added = reasons;
  added.append(text);
  return added;
}

}  // namespace bill_rules_form
