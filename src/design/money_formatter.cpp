/*
 * Turns minor units into currency text through ICU number formatters. A call to format() looks up
 * the formatter for its locale and currency and builds one only on a miss, with the sign from
 * currencySymbol() put into the locale's symbol table. formatMoney() takes the same path through a
 * cache that lives for one call.
 */
#include "design/money_formatter.h"

#include <unicode/dcfmtsym.h>
#include <unicode/numberformatter.h>

namespace {

// Both sides hold UTF-16, so the units are copied across without conversion.
icu::UnicodeString toIcu(const QString &s) {
  return icu::UnicodeString(reinterpret_cast<const char16_t *>(s.utf16()),
                            static_cast<int32_t>(s.size()));
}

// The ICU buffer need not end in a zero, so the length is passed along; QString makes its own
// copy.
QString fromIcu(const icu::UnicodeString &s) {
  return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

}  // namespace

// Defined here so that the header needs no ICU types.
struct MoneyFormatter::Entry {
  std::optional<icu::number::LocalizedNumberFormatter> formatter;
};

// The constructor and destructor stay in this file because deleting a unique_ptr<Entry> needs the
// complete Entry.
MoneyFormatter::MoneyFormatter() = default;
MoneyFormatter::~MoneyFormatter() = default;

// The match is exact and case-sensitive: "EUR" gives "€", while "eur" comes back as "eur".
QString currencySymbol(const QString &code) {
  static const std::pair<const char *, const char *> kSymbols[] = {
      {"TRY", "₺"},   {"EUR", "€"}, {"USD", "$"}, {"GBP", "£"},   {"BRL", "R$"},
      {"RUB", "₽"}, {"JPY", "¥"}, {"CNY", "¥"}, {"SAR", "ر.س"},
  };
  for (const auto &[c, symbol] : kSymbols)
    if (code == QLatin1String(c)) return QString::fromUtf8(symbol);
  return code;
}

QString MoneyFormatter::format(qint64 minorUnits, const QString &localeTag,
                               const QString &currency) {
  const QString key = localeTag + QLatin1Char('|') + currency;
  auto it = m_formatters.find(key);
  if (it == m_formatters.end()) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(localeTag.toStdString(), status);
    auto entry = std::make_unique<Entry>();
    // ICU calls do nothing once the status holds a failure. Without this reset a locale tag that
    // does not parse would also cost the amount its currency below.
    status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(locale, status);
    symbols.setSymbol(icu::DecimalFormatSymbols::kCurrencySymbol, toIcu(currencySymbol(currency)));
    const QByteArray iso = currency.toLatin1();
    // An ISO code is three letters; anything else is shown as a plain number.
    icu::CurrencyUnit unit(icu::StringPiece(iso.constData(), static_cast<int32_t>(iso.size())),
                           status);
    auto formatter = icu::number::NumberFormatter::withLocale(locale).symbols(symbols);
    entry->formatter = U_SUCCESS(status) ? formatter.unit(unit) : formatter;
    it = m_formatters.emplace(key, std::move(entry)).first;
  }
  UErrorCode status = U_ZERO_ERROR;
  // 12345 minor units are formatted as 123.45. A failure in either ICU call leaves the status set
  // and gives an empty string.
  const icu::UnicodeString text =
      it->second->formatter->formatDouble(static_cast<double>(minorUnits) / 100.0, status)
          .toString(status);
  return U_SUCCESS(status) ? fromIcu(text) : QString();
}

QString formatMoney(qint64 minorUnits, const QString &localeTag, const QString &currency) {
  MoneyFormatter once;
  return once.format(minorUnits, localeTag, currency);
}
