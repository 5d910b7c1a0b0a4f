#pragma once

#include <QString>

#include <map>
#include <memory>

// Money in minor units shown in a locale's currency pattern, with the currency's symbol.
// Formatters are made once per locale and currency and kept for the life of the cache.
class MoneyFormatter {
 public:
  MoneyFormatter();
  ~MoneyFormatter();
  MoneyFormatter(const MoneyFormatter &) = delete;
  MoneyFormatter &operator=(const MoneyFormatter &) = delete;

  QString format(qint64 minorUnits, const QString &localeTag, const QString &currency);
  int formatterCount() const { return static_cast<int>(m_formatters.size()); }

 private:
  struct Entry;
  std::map<QString, std::unique_ptr<Entry>> m_formatters;
};

// The symbol the formatter is given for a currency code; the code itself for one we do not list.
QString currencySymbol(const QString &code);

// One-off formatting without a cache.
QString formatMoney(qint64 minorUnits, const QString &localeTag, const QString &currency);
