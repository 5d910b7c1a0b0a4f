/*
 * Accepts a certificate only for the pinned host, inside its validity period, and with a pinned
 * public key.
 */
#include "core/api/key_pinning.h"

#include <QCryptographicHash>
#include <QSslCertificate>

bool KeyPinning::certificatePasses(const QString &host, const QSslCertificate &certificate,
                                   const QDateTime &now) const {
  if (certificate.isNull() || !hostMatches(host, m_apiHost)) return false;
  if (now < certificate.effectiveDate() || now > certificate.expiryDate()) return false;
  // The pin covers the key, not the whole certificate, so one renewed with the same key still
  // passes.
  const auto spki = subjectPublicKeyInfoOf(certificate.toDer());
  if (!spki) return false;
  const QString digest =
      QString::fromLatin1(QCryptographicHash::hash(*spki, QCryptographicHash::Sha256).toBase64());
  return m_pins.contains(digest);
}
