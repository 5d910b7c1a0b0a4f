#include "features/reports/report_money.h"

#include "core/i18n/translations.h"
#include "design/kit_context.h"

QString reportMoney(const Translations &translations, qint64 minorUnits, const QString &currency) {
  // The application's context only lends its cache of formatters.
  return KitContext::of(nullptr).moneyFormatter().format(minorUnits, translations.locale(),
                                                         currency);
}
