/*
 * Chooses the text for a failed staff request: known API codes get a staff-specific message, while
 * other codes and errors that are no ApiError fall through to the general errorMessage().
 */
#include "features/staff/staff_error_message.h"

#include "core/api/app_error.h"
#include "core/api/error_message.h"
#include "core/i18n/translations.h"

QString staffErrorMessage(const AppError &error, const Translations &translations) {
  if (const auto *api = error.as<ApiError>()) {
    const QString &code = api->code;
    if (code == QLatin1String("forbidden"))
      return translations.text(TextKey(u"staff.errors.forbidden"));
    if (code == QLatin1String("invalid_email"))
      return translations.text(TextKey(u"staff.errors.invalid_email"));
    if (code == QLatin1String("invalid_branches"))
      return translations.text(TextKey(u"staff.errors.invalid_branches"));
    if (code == QLatin1String("invalid_role"))
      return translations.text(TextKey(u"staff.errors.invalid_role"));
    // The text key ends in "self", not in the code, so keys cannot simply be composed from codes;
    // a new code needs its own branch here.
    if (code == QLatin1String("cannot_modify_self"))
      return translations.text(TextKey(u"staff.errors.self"));
    if (code == QLatin1String("not_found"))
      return translations.text(TextKey(u"staff.errors.not_found"));
    if (code == QLatin1String("invalid_permissions"))
      return translations.text(TextKey(u"staff.errors.invalid_permissions"));
  }
  return errorMessage(error, translations);
}
