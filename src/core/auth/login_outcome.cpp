/*
 * Turns a login or two-factor answer into the step that follows, chosen by its status text.
 */
#include "core/auth/login_outcome.h"

#include "models/json_reader.h"

LoginOutcome loginOutcomeFromJson(const Json &answer) {
  const JsonReader read(answer, "LoginOutcome");
  AppUser user = read.record<AppUser>("user");
  const QString status = read.text("status", QString());
  if (status == QLatin1String("totp_required"))
    return LoginTotpRequired({std::move(user), read.text("totp_token")});
  if (status == QLatin1String("password_change_required")) {
    const PasswordChangeReason reason =
        passwordChangeReasonFromWire(read.text("reason", QString()));
    return LoginPasswordChangeRequired({std::move(user), reason, read.text("change_token")});
  }
  // Any status other than the two above, an unknown one included, ends here as signed in.
  return LoginSignedIn({std::move(user)});
}
