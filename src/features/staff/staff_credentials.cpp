/*
 * Reads the server's answer into a member, a temporary password and an expiry, which stays empty
 * when the answer gives none.
 */
#include "features/staff/staff_credentials.h"

#include "models/json_reader.h"

StaffCredentials StaffCredentials::fromJson(const Json &json) {
  const JsonReader read(json, "StaffCredentials");
  StaffCredentials credentials;
  credentials.m_staff = read.record<StaffMember>("staff");
  credentials.m_temporaryPassword = read.text("temporary_password");
  credentials.m_expiresAt = parseOptionalDate(read.find("temporary_password_expires_at"));
  return credentials;
}
