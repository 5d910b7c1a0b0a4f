#include "design/money_input.h"

#include <QString>

#include <algorithm>

namespace {
// Thirteen whole digits keep the minor units far inside 64 bits.
constexpr qsizetype maxWholeDigits = 13;
}  // namespace

std::optional<qint64> readMoneyText(QStringView text) {
  const QStringView trimmed = text.trimmed();
  qsizetype at = 0;
  const bool negative = trimmed.startsWith(u'-');
  if (negative) ++at;
  qint64 whole = 0;
  qsizetype wholeDigits = 0;
  for (; at < trimmed.size() && trimmed[at].isDigit() && trimmed[at].unicode() < 128; ++at) {
    if (++wholeDigits > maxWholeDigits) return std::nullopt;
    whole = whole * 10 + (trimmed[at].unicode() - u'0');
  }
  qint64 cents = 0;
  qsizetype decimals = 0;
  if (at < trimmed.size() && (trimmed[at] == u',' || trimmed[at] == u'.')) {
    for (++at; at < trimmed.size() && trimmed[at].isDigit() && trimmed[at].unicode() < 128; ++at) {
      if (++decimals > 2) return std::nullopt;
      cents = cents * 10 + (trimmed[at].unicode() - u'0');
    }
    if (decimals == 1) cents *= 10;
  }
  if (at != trimmed.size() || wholeDigits + decimals == 0) return std::nullopt;
  const qint64 minor = whole * 100 + cents;
  return negative ? -minor : minor;
}

qint64 parseMoneyInput(QStringView text) {
  return readMoneyText(text).value_or(0);
}

std::optional<qint64> parseMoneyText(QStringView text) {
  QString plain = text.toString();
  plain.replace(u',', u'.');
  const QStringView trimmed = QStringView(plain).trimmed();
  const qsizetype point = trimmed.indexOf(u'.');
  const QStringView whole = point < 0 ? trimmed : trimmed.left(point);
  const QStringView decimals = point < 0 ? QStringView() : trimmed.mid(point + 1);
  const auto digitsOnly = [](QStringView part) {
    return std::all_of(part.begin(), part.end(),
                       [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; });
  };
  if (whole.size() + decimals.size() == 0 || whole.size() > maxWholeDigits || !digitsOnly(whole) ||
      !digitsOnly(decimals))
    return std::nullopt;
  qint64 minor = 0;
  for (QChar c : whole) minor = minor * 10 + (c.unicode() - u'0');
  for (qsizetype i = 0; i < 2; ++i)
    minor = minor * 10 + (i < decimals.size() ? decimals[i].unicode() - u'0' : 0);
  // Exact on the written digits: a double would make 0.285 × 100 round down.
  if (decimals.size() > 2 && decimals[2].unicode() >= u'5') ++minor;
  return minor;
}

QString formatMoneyInput(qint64 minor) {
  const qint64 magnitude = minor < 0 ? -minor : minor;
  return QStringLiteral("%1%2,%3")
      .arg(minor < 0 ? QStringLiteral("-") : QString())
      .arg(magnitude / 100)
      .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}
