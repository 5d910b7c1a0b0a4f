/*
 * Chooses the texts for two-factor errors and formats the secret for reading. The server's error
 * code decides, so only an ApiError can get one of the feature's own texts.
 */
#include "features/security/totp_texts.h"

#include "core/api/app_error.h"
#include "core/api/error_message.h"
#include "core/i18n/translations.h"

namespace {
constexpr int kSecretGroupSize = 4;
}  // namespace

QString totpErrorMessage(const AppError &error, const Translations &translations) {
  if (const ApiError *api = error.as<ApiError>()) {
    if (api->code == QLatin1String("totp_already_enabled"))
      return translations.text(TextKey(u"security.already_on"));
    if (api->code == QLatin1String("totp_not_set_up"))
      return translations.text(TextKey(u"security.not_set_up"));
    if (api->code == QLatin1String("totp_not_allowed"))
      return translations.text(TextKey(u"security.not_allowed"));
  }
  // Reached by other error kinds and by API codes not listed above.
  return errorMessage(error, translations);
}

bool isTotpAlreadyEnabled(const AppError &error) {
  const ApiError *api = error.as<ApiError>();
  return api && api->code == QLatin1String("totp_already_enabled");
}

// Existing blanks go first, so the grouping doesn't depend on them: "abcde fghij" becomes "abcd
// efgh ij", the last group holding what is left.
QString groupSecret(const QString &secret) {
  QString compact;
  for (const QChar c : secret)
    if (!c.isSpace()) compact.append(c);
  QStringList groups;
  for (qsizetype at = 0; at < compact.size(); at += kSecretGroupSize)
    groups << compact.mid(at, kSecretGroupSize);
  return groups.join(u' ');
}
