#pragma once

#include "models/date_time.h"
#include "models/json.h"
#include "models/staff_member.h"

#include <QString>

#include <optional>
#include <ostream>

// A member with the temporary password the server handed out for them. A secret: held only by
// the flow that asked for it and the sheet that shows it, never stored, and printed redacted.
class StaffCredentials {
 public:
  // Fails with ModelReadError unless "staff" is an object and "temporary_password" a text.
  static StaffCredentials fromJson(const Json &json);

  const StaffMember &staff() const { return m_staff; }
  const QString &temporaryPassword() const { return m_temporaryPassword; }
  const std::optional<DateTime> &temporaryPasswordExpiresAt() const { return m_expiresAt; }

  friend void PrintTo(const StaffCredentials &credentials, std::ostream *out) {
    *out << "StaffCredentials{" << credentials.m_staff.id().toStdString() << ", [redacted]}";
  }

 private:
  StaffCredentials() = default;

  StaffMember m_staff;
  QString m_temporaryPassword;
  std::optional<DateTime> m_expiresAt;
};
