#include "design/money_input.h"

#include <QString>

namespace {
// Thirteen whole digits keep the minor units far inside 64 bits.
constexpr qsizetype maxWholeDigits = 13;
// The largest amount, thirteen nines and their cents: one that rounds past it could not be
// written back as an input text.
constexpr qint64 maxMinor = 999'999'999'999'999;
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
  bool roundUp = false;
  if (at < trimmed.size() && (trimmed[at] == u',' || trimmed[at] == u'.')) {
    for (++at; at < trimmed.size() && trimmed[at].isDigit() && trimmed[at].unicode() < 128; ++at) {
      const int digit = trimmed[at].unicode() - u'0';
      ++decimals;
      if (decimals <= 2) cents = cents * 10 + digit;
      // The third decimal alone decides: 5 or more is at least half a minor unit.
      else if (decimals == 3)
        roundUp = digit >= 5;
    }
    if (decimals == 1) cents *= 10;
  }
  if (at != trimmed.size() || wholeDigits + decimals == 0) return std::nullopt;
  // Rounding the magnitude before the sign is put back rounds halves away from zero.
  const qint64 minor = whole * 100 + cents + (roundUp ? 1 : 0);
  if (minor > maxMinor) return std::nullopt;
  return negative ? -minor : minor;
}

qint64 parseMoneyInput(QStringView text) {
  return readMoneyText(text).value_or(0);
}

std::optional<qint64> parseMoneyText(QStringView text) {
  const std::optional<qint64> minor = readMoneyText(text);
  if (!minor || *minor < 0) return std::nullopt;
  return minor;
}

QString formatMoneyInput(qint64 minor) {
  const qint64 magnitude = minor < 0 ? -minor : minor;
  return QStringLiteral("%1%2,%3")
      .arg(minor < 0 ? QStringLiteral("-") : QString())
      .arg(magnitude / 100)
      .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}
