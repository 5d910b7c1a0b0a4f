/*
 * Turns an error into display text, trying the bill's own translation of an API code before the
 * general message.
 */
#include "features/bill/bill_error_text.h"

#include "core/api/app_error.h"
#include "core/api/error_message.h"
#include "core/i18n/translations.h"

QString billErrorText(const AppError &error, const Translations &translations) {
  if (const ApiError *api = error.as<ApiError>()) {
    const TextKey key = TextKey::composed(QStringLiteral("bill.errors.") + api->code);
    if (!api->code.isEmpty() && translations.has(key)) {
      TextArgs args;
      for (const char *name : {"max_pct", "max_writeoff"}) {
        // Only limits sent as whole numbers become arguments: a max_pct of 15 is passed as "15",
        // while a missing or fractional one is left out.
        const auto it = api->details.find(name);
        if (it != api->details.end() && it->is_number_integer())
          args.insert(QString::fromLatin1(name), QString::number(it->get<qint64>()));
      }
      return translations.text(key, args);
    }
  }
  return errorMessage(error, translations);
}
