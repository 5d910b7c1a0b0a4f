/*
 * Picks the text for a failed menu request: three ApiError codes have a translation of their own
 * here.
 */
#include "features/menu/menu_error_text.h"

#include "core/api/app_error.h"
#include "core/api/error_message.h"
#include "core/i18n/translations.h"

QString menuErrorText(const AppError &error, const Translations &tr) {
  if (const ApiError *api = error.as<ApiError>()) {
    if (api->code == QLatin1String("invalid_name")) return tr.text(TextKey(u"menu.invalid_name"));
    if (api->code == QLatin1String("category_not_found"))
      return tr.text(TextKey(u"menu.category_missing"));
    if (api->code == QLatin1String("category_not_empty"))
      return tr.text(TextKey(u"menu.category_not_empty"));
  }
  // Reached by errors that are not an ApiError and by ApiErrors with another code.
  return errorMessage(error, tr);
}
