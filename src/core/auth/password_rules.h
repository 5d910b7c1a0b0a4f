#pragma once

#include <QString>

// The rules a new password must meet before it is sent.
struct PasswordRules {
  PasswordRules(const QString &password, const QString &email);

  // At least 10 code points.
  bool length = false;
  // At most 128 code points.
  bool maximum = false;
  // Does not contain the e-mail's name (before "@") when that has 4 or more characters.
  bool emailName = false;

  bool valid() const { return length && maximum && emailName; }
};
