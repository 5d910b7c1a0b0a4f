/*
 * Describes the result of a sign-in call as a variant of three records: finished, new password
 * needed, or two-factor code needed. All three carry the user, and the two unfinished ones also
 * carry the token for the next call. loginOutcomeFromJson picks the alternative, so code that
 * handles the variant never has to look at the status text.
 */
#pragma once

#include "core/auth/password_change_reason.h"
#include "models/app_user.h"
#include "models/json.h"
#include "models/value_record.h"

#include <QString>

#include <tuple>
#include <variant>

// What a login or a two-factor answer asks for next. Tokens are never printed.

class LoginSignedIn {
 public:
  struct Fields {
    AppUser user;
  };
  static constexpr std::string_view recordName = "LoginOutcome.signedIn";
  static constexpr auto recordFields() { return std::tuple{field("user", &Fields::user)}; }
  explicit LoginSignedIn(Fields fields) : m_fields(std::move(fields)) {}
  const AppUser &user() const { return m_fields.user; }
  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};

// The change token kept here is the one AuthRepository::changePassword takes when nobody is signed
// in yet.
class LoginPasswordChangeRequired {
 public:
  struct Fields {
    AppUser user;
    // The same value passwordChangeReasonFromWire falls back to for an unknown or empty reason.
    PasswordChangeReason reason = PasswordChangeReason::firstLogin;
    QString changeToken;
  };
  static constexpr std::string_view recordName = "LoginOutcome.passwordChangeRequired";
  static constexpr auto recordFields() {
    // The order and names given here describe the record; a new token field needs unprintedField
    // to stay out of printed text.
    return std::tuple{field("user", &Fields::user), field("reason", &Fields::reason),
                      unprintedField("changeToken", &Fields::changeToken)};
  }
  explicit LoginPasswordChangeRequired(Fields fields) : m_fields(std::move(fields)) {}
  const AppUser &user() const { return m_fields.user; }
  PasswordChangeReason reason() const { return m_fields.reason; }
  const QString &changeToken() const { return m_fields.changeToken; }
  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};

// Its totpToken goes back with the typed code in AuthRepository::verifyTotp.
class LoginTotpRequired {
 public:
  struct Fields {
    AppUser user;
    QString totpToken;
  };
  static constexpr std::string_view recordName = "LoginOutcome.totpRequired";
  static constexpr auto recordFields() {
    return std::tuple{field("user", &Fields::user),
                      unprintedField("totpToken", &Fields::totpToken)};
  }
  explicit LoginTotpRequired(Fields fields) : m_fields(std::move(fields)) {}
  const AppUser &user() const { return m_fields.user; }
  const QString &totpToken() const { return m_fields.totpToken; }
  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};

using LoginOutcome = std::variant<LoginSignedIn, LoginPasswordChangeRequired, LoginTotpRequired>;

// Reads a login or two-factor answer; fails (ModelReadError) without a readable "user" or
// without the token its status needs.
LoginOutcome loginOutcomeFromJson(const Json &answer);
