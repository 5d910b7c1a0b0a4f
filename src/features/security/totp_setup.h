#pragma once

#include "models/json.h"

#include <QString>

// What a two-factor set-up hands out: the secret and its provisioning link for authenticator
// apps. Both are secrets: the value is never printed, logged or stored, and lives only in the
// state of the open set-up page.
class TotpSetup {
 public:
  TotpSetup() = default;
  TotpSetup(QString secret, QString otpauthUrl)
      : m_secret(std::move(secret)), m_otpauthUrl(std::move(otpauthUrl)) {}

  // An absent or null key reads as ""; any other type fails with a GenericError.
  static TotpSetup fromJson(const Json &json);

  const QString &secret() const { return m_secret; }
  const QString &otpauthUrl() const { return m_otpauthUrl; }

  friend bool operator==(const TotpSetup &, const TotpSetup &) = default;

 private:
  QString m_secret;
  QString m_otpauthUrl;
};
