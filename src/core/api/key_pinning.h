#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class QSslCertificate;

// Public-key pinning, on top of the platform's verification of the chain and the host name:
// the server's own certificate must be for the API host (or a sibling under its parent
// domain), currently valid, and its SubjectPublicKeyInfo must hash to a pin.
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
  const QSet<QString> &pins() const { return m_pins; }
  const QString &apiHost() const { return m_apiHost; }
  // The certificate checks need Qt's network stack: they are defined in the network module.
  bool certificatePasses(const QString &host, const QSslCertificate &certificate,
                         const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
  // Only the leaf counts: the rest of a presented chain is the server's word, and any server
  // can send a copy of the pinned certificate after its own.
  bool peerPasses(const QString &host, const QSslCertificate &leaf) const {
    return certificatePasses(host, leaf);
  }

 private:
  QSet<QString> m_pins;
  QString m_apiHost;
};
