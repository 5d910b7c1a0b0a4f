/*
 * Models the sign-in as a variant of five record classes, so one state holds at a time and a token
 * lives only inside the state that needs it. Each class wraps a Fields aggregate that is set once
 * at construction and read through const accessors, while recordFields() ties the field names to
 * the members. A default-built AuthState is AuthRestoring, because that is the variant's first
 * alternative.
 */
#pragma once

#include "core/auth/password_change_reason.h"
#include "models/app_user.h"
#include "models/value_record.h"

#include <QString>

#include <optional>
#include <tuple>
#include <variant>

// The sign-in state of the client, a closed family. The two-factor and password-change
// tokens count for equality but are never printed.

class AuthRestoring {
 public:
  // Empty, but present so that data() and recordFields() have the same shape in all five states.
  struct Fields {};
  static constexpr std::string_view recordName = "AuthState.restoring";
  static constexpr auto recordFields() { return std::tuple<>{}; }
  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};

class AuthSignedOut {
 public:
  struct Fields {
    // Both fields are optional: a default-built signed-out state carries neither a tenant nor a
    // message.
    std::optional<QString> tenantSlug;
    std::optional<QString> notice;
  };
  static constexpr std::string_view recordName = "AuthState.signedOut";
  static constexpr auto recordFields() {
    return std::tuple{field("tenantSlug", &Fields::tenantSlug), field("notice", &Fields::notice)};
  }
  AuthSignedOut() = default;
  explicit AuthSignedOut(Fields fields) : m_fields(std::move(fields)) {}
  const std::optional<QString> &tenantSlug() const { return m_fields.tenantSlug; }
  const std::optional<QString> &notice() const { return m_fields.notice; }
  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};

class AuthMustChangePassword {
 public:
  struct Fields {
    // The user is already known here although the sign-in is not finished; CurrentUserNotifier
    // therefore reports none in this state.
    AppUser user;
    PasswordChangeReason reason = PasswordChangeReason::firstLogin;
    QString changeToken;
  };
  static constexpr std::string_view recordName = "AuthState.mustChangePassword";
  static constexpr auto recordFields() {
    // A field that holds a secret has to be listed with unprintedField; with field its text would
    // be printed along with the others.
    return std::tuple{field("user", &Fields::user), field("reason", &Fields::reason),
                      unprintedField("changeToken", &Fields::changeToken)};
  }
  explicit AuthMustChangePassword(Fields fields) : m_fields(std::move(fields)) {}
  const AppUser &user() const { return m_fields.user; }
  PasswordChangeReason reason() const { return m_fields.reason; }
  const QString &changeToken() const { return m_fields.changeToken; }
  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};

// The two-factor step is open: the user is named, but only AuthSignedIn counts as signed in.
class AuthTotpRequired {
 public:
  struct Fields {
    AppUser user;
    QString totpToken;
  };
  static constexpr std::string_view recordName = "AuthState.totpRequired";
  static constexpr auto recordFields() {
    return std::tuple{field("user", &Fields::user),
                      unprintedField("totpToken", &Fields::totpToken)};
  }
  explicit AuthTotpRequired(Fields fields) : m_fields(std::move(fields)) {}
  const AppUser &user() const { return m_fields.user; }
  const QString &totpToken() const { return m_fields.totpToken; }
  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};

class AuthSignedIn {
 public:
  struct Fields {
    AppUser user;
  };
  static constexpr std::string_view recordName = "AuthState.signedIn";
  static constexpr auto recordFields() { return std::tuple{field("user", &Fields::user)}; }
  explicit AuthSignedIn(Fields fields) : m_fields(std::move(fields)) {}
  const AppUser &user() const { return m_fields.user; }
  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};

using AuthState = std::variant<AuthRestoring, AuthSignedOut, AuthMustChangePassword,
                               AuthTotpRequired, AuthSignedIn>;
