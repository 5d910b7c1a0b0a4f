/*
 * Builds a TotpSetup from the server's JSON. An answer that isn't an object gives two empty texts,
 * just as missing keys do, so only a present value of the wrong type throws.
 */
#include "features/security/totp_setup.h"

#include "core/api/app_error.h"

namespace {
QString setupText(const Json &json, const char *key) {
  if (!json.is_object()) return {};
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return {};
  // The message names the key, never the value.
  if (!it->is_string())
    throw AppError(GenericError{QStringLiteral("TotpSetup: %1 is not a text").arg(key)});
  return QString::fromStdString(it->get<std::string>());
}
}  // namespace

TotpSetup TotpSetup::fromJson(const Json &json) {
  return TotpSetup(setupText(json, "secret"), setupText(json, "otpauth_url"));
}
