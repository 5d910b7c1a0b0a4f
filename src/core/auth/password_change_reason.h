#pragma once

#include "models/model_enum.h"

#include <QStringView>

// Why the server asks for a new password: "password_expired", or anything else (a first
// sign-in with a temporary password).
enum class PasswordChangeReason { expired, firstLogin };

template <>
struct EnumInfo<PasswordChangeReason> {
  static constexpr std::string_view name = "PasswordChangeReason";
  static constexpr std::array<std::string_view, 2> values{"expired", "firstLogin"};
};

inline PasswordChangeReason passwordChangeReasonFromWire(QStringView reason) {
  return reason == QLatin1String("password_expired") ? PasswordChangeReason::expired
                                                     : PasswordChangeReason::firstLogin;
}
