/*
 * Converts between ASCII digits and a language's own. localDigits and inlineSeparator both depend
 * on the zero that zeroOf finds and caches, while localNumber uses a cached ICU formatter and
 * turns to localDigits only if formatting fails. latinDigits goes the other way and needs no
 * language.
 */
#include "core/i18n/local_digits.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/numsys.h>

#include <map>
#include <memory>

namespace {

// The zero of the language's default numbering system; '0' for Latin digits and for
// algorithmic systems, which have no digit row.
char16_t zeroOf(const QString &language) {
  // Failed lookups are stored as '0' too, so each language is resolved once.
  static std::map<QString, char16_t> zeros;
  if (auto it = zeros.find(language); it != zeros.end()) return it->second;
  char16_t zero = u'0';
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = icu::Locale::forLanguageTag(language.toStdString(), status);
  std::unique_ptr<icu::NumberingSystem> system(
      U_SUCCESS(status) ? icu::NumberingSystem::createInstance(locale, status) : nullptr);
  // For a non-algorithmic system of radix 10 the description is its digits in order from zero, so
  // the first character identifies the row.
  if (U_SUCCESS(status) && system && !system->isAlgorithmic() && system->getRadix() == 10) {
    const icu::UnicodeString digits = system->getDescription();
    // Supplementary-plane digit rows do not fit one UTF-16 unit; they stay Latin.
    if (digits.length() == 10) zero = digits.charAt(0);
  }
  zeros.emplace(language, zero);
  return zero;
}

}  // namespace

// Digit rows are contiguous, so a digit's distance from '0' is added to the local zero: with
// U+0660, '7' becomes U+0667.
QString localDigits(const QString &text, const QString &language) {
  const char16_t zero = zeroOf(language);
  if (zero == u'0') return text;
  QString shown = text;
  for (QChar &c : shown)
    if (c.unicode() >= u'0' && c.unicode() <= u'9')
      c = QChar(char16_t(zero + (c.unicode() - u'0')));
  return shown;
}

QString latinDigits(const QString &text) {
  QString latin = text;
  for (QChar &c : latin) {
    // The decimal separator is not a digit, so it needs its own case: "١٢٫٥" becomes "12.5".
    if (c == QChar(u'\u066B'))
      c = u'.';
    else if (c.isDigit() && c.digitValue() >= 0 && c.digitValue() <= 9)
      c = QChar(char16_t(u'0' + c.digitValue()));
  }
  return latin;
}

QString localNumber(qint64 value, const QString &language) {
  // ICU's own formatter, so a count groups its thousands as the amounts beside it do.
  static std::map<QString, icu::number::LocalizedNumberFormatter> formatters;
  auto it = formatters.find(language);
  if (it == formatters.end()) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(language.toStdString(), status);
    // A tag ICU cannot parse gets the root locale's formatter, kept under that same language.
    it = formatters
             .emplace(language, icu::number::NumberFormatter::withLocale(
                                    U_SUCCESS(status) ? locale : icu::Locale::getRoot()))
             .first;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString shown = it->second.formatInt(value, status).toString(status);
  // The fallback keeps the language's digits but has no grouping.
  if (U_FAILURE(status)) return localDigits(QString::number(value), language);
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(shown.getBuffer()), shown.length());
}

QString inlineSeparator(const QString &language) {
  const char16_t zero = zeroOf(language);
  // Judged by the digit row, not the language code, so a locale whose default digits are Latin
  // keeps the middle dot.
  if (zero == u'\u0660' || zero == u'\u06F0') return QStringLiteral("\u060C ");
  return QStringLiteral(" \u00B7 ");
}
