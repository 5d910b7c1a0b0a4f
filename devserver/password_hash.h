#pragma once

#include <QByteArray>
#include <QString>

// A password kept as a salted PBKDF2-SHA256 digest; the clear text is never held.
class PasswordHash {
 public:
  PasswordHash() = default;
  static PasswordHash of(const QString &password);
  bool matches(const QString &password) const;
  bool isSet() const { return !m_digest.isEmpty(); }
  // How many digests were derived in this process: what a sign-in cost, for tests.
  static qint64 derivationCount();

 private:
  QByteArray m_salt;
  QByteArray m_digest;
};
