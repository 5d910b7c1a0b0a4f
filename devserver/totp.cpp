/*
 * Computes and checks time-based codes and converts their secrets to and from base32. verify
 * relies on matchingStep, which recomputes code for the neighbouring steps and compares text. Both
 * base32 directions shift bits through a small buffer, of which only the lowest "bits" bits are
 * still pending.
 */
#include "totp.h"

#include <QMessageAuthenticationCode>
#include <QtEndian>

namespace totp {

std::optional<QByteArray> decodeBase32(const QString &text) {
  static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
  QByteArray out;
  quint32 buffer = 0;
  int bits = 0;
  for (QChar ch : text) {
    if (ch == u'=' || ch == u' ') continue;
    const qsizetype value = alphabet.indexOf(ch.toUpper());
    if (value < 0) return std::nullopt;
    buffer = (buffer << 5) | quint32(value);
    bits += 5;
    // A byte leaves once 8 bits are pending: "GE" is 00110 00100, which gives 0x31 and drops the
    // last two bits.
    if (bits >= 8) {
      bits -= 8;
      out.append(char((buffer >> bits) & 0xff));
    }
  }
  if (out.isEmpty()) return std::nullopt;
  return out;
}

QString encodeBase32(const QByteArray &secret) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
  QString out;
  quint32 buffer = 0;
  int bits = 0;
  for (char byte : secret) {
    buffer = (buffer << 8) | quint8(byte);
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      out.append(QLatin1Char(alphabet[(buffer >> bits) & 0x1f]));
    }
  }
  // Leftover bits are filled up with zeros on the right: 0x31 gives G, then 001 becomes 00100,
  // which is E.
  if (bits > 0) out.append(QLatin1Char(alphabet[(buffer << (5 - bits)) & 0x1f]));
  return out;
}

QString code(const QByteArray &secret, qint64 unixSeconds, int digits, int stepSeconds) {
  const quint64 counter = quint64(unixSeconds / stepSeconds);
  QByteArray message(8, '\0');
  qToBigEndian(counter, message.data());
  const QByteArray mac =
      QMessageAuthenticationCode::hash(message, secret, QCryptographicHash::Sha1);
  // The offset is 0 to 15, so the four bytes read end at index 18 at most, inside the 20 bytes of
  // a SHA-1 result.
  const int offset = mac.back() & 0x0f;
  const quint32 binary = (quint32(quint8(mac[offset]) & 0x7f) << 24) |
                         (quint32(quint8(mac[offset + 1])) << 16) |
                         (quint32(quint8(mac[offset + 2])) << 8) | quint32(quint8(mac[offset + 3]));
  // The modulus fits 32 bits up to 9 digits.
  quint32 modulus = 1;
  for (int i = 0; i < digits; ++i) modulus *= 10;
  // Zeros pad the left, so 7081804 with 8 digits reads "07081804".
  return QStringLiteral("%1").arg(binary % modulus, digits, 10, QChar(u'0'));
}

std::optional<qint64> matchingStep(const QByteArray &secret, const QString &candidate,
                                   qint64 unixSeconds) {
  const QString typed = candidate.trimmed();
  if (typed.size() != 6) return std::nullopt;
  for (int drift = -1; drift <= 1; ++drift) {
    // For 1111111111 the tries are steps 37037036, 37037037 and 37037038, the earliest first.
    const qint64 at = unixSeconds + drift * 30;
    if (code(secret, at) == typed) return at / 30;
  }
  return std::nullopt;
}

bool verify(const QByteArray &secret, const QString &candidate, qint64 unixSeconds) {
  return matchingStep(secret, candidate, unixSeconds).has_value();
}

}  // namespace totp
