#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QSslCertificate>
#include <QString>

#include <optional>

// Public-key pinning: a certificate is trusted when it is for the API host (or a sibling
// under its parent domain), currently valid, and its SubjectPublicKeyInfo hashes to a pin.
class KeyPinning {
 public:
  KeyPinning() = default;
  KeyPinning(QSet<QString> pins, QString apiHost);

  // The build's pin list: comma-separated base64 SHA-256 digests, trimmed, empties dropped.
  static QSet<QString> parsePins(const QString &setting);
  static QSet<QString> buildPins();

  // The SubjectPublicKeyInfo element (tag to end) of a DER certificate, or none.
  static std::optional<QByteArray> subjectPublicKeyInfoOf(const QByteArray &der);
  static bool hostMatches(const QString &host, const QString &apiHost);

  bool enabled() const { return !m_pins.isEmpty(); }
  bool certificatePasses(const QString &host, const QSslCertificate &certificate,
                         const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
  // A chain passes when one of its certificates does.
  bool chainPasses(const QString &host, const QList<QSslCertificate> &chain) const;

 private:
  QSet<QString> m_pins;
  QString m_apiHost;
};
