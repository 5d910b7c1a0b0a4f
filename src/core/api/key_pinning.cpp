/*
 * Supplies what a pin check compares: the set of pins, the public key element cut out of a
 * certificate, and the host name rule. The certificate is walked element by element with a small
 * DER reader, without a full parse.
 */
#include "core/api/key_pinning.h"

#include <stdexcept>

namespace {
struct DerElement {
  quint8 tag = 0;
  qsizetype contentStart = 0;
  qsizetype length = 0;
  qsizetype end() const { return contentStart + length; }
};

// One DER element at `pos`; none when `pos` lies past the data. Throws on lengths it
// cannot read.
std::optional<DerElement> readDer(const QByteArray &data, qsizetype pos) {
  // An element needs at least a tag and one length byte, so a lone last byte also reads as none.
  if (pos < 0 || pos + 1 >= data.size()) return std::nullopt;
  DerElement element;
  element.tag = quint8(data[pos]);
  const quint8 first = quint8(data[pos + 1]);
  qsizetype cursor = pos + 2;
  if (first < 0x80) {
    element.length = first;
  } else {
    // In the long form the low seven bits count the length bytes that follow: 82 01 0A means two
    // bytes, 0x010A, so 266. A count of 0 is DER's forbidden indefinite length.
    const int count = first & 0x7f;
    if (count == 0 || count > 4) throw std::runtime_error("unsupported DER length");
    if (cursor + count > data.size()) throw std::runtime_error("truncated DER");
    quint64 length = 0;
    for (int i = 0; i < count; ++i) length = (length << 8) | quint8(data[cursor + i]);
    cursor += count;
    element.length = qsizetype(length);
  }
  element.contentStart = cursor;
  // Subtracting from the size avoids a sum that could overflow.
  if (element.length > data.size() - cursor) throw std::runtime_error("truncated DER");
  return element;
}
}  // namespace

KeyPinning::KeyPinning(QSet<QString> pins, QString apiHost)
    : m_pins(std::move(pins)), m_apiHost(std::move(apiHost)) {}

QSet<QString> KeyPinning::parsePins(const QString &setting) {
  QSet<QString> pins;
  for (const QString &entry : setting.split(QLatin1Char(','))) {
    const QString trimmed = entry.trimmed();
    // A setting of only commas and blanks gives an empty set, which leaves pinning disabled.
    if (!trimmed.isEmpty()) pins.insert(trimmed);
  }
  return pins;
}

QSet<QString> KeyPinning::buildPins() {
  return parsePins(QStringLiteral(ZELPO_PINNED_KEYS));
}

std::optional<QByteArray> KeyPinning::subjectPublicKeyInfoOf(const QByteArray &der) {
  try {
    const auto certificate = readDer(der, 0);
    if (!certificate) return std::nullopt;
    // Reading at contentStart steps into an element; reading at end() steps past it.
    const auto signedPart = readDer(der, certificate->contentStart);
    if (!signedPart) return std::nullopt;
    qsizetype at = signedPart->contentStart;
    const auto version = readDer(der, at);
    if (!version) return std::nullopt;
    // The version is optional. Without its tag, the element just read is already the serial number
    // and must be counted among the five skipped below.
    if (version->tag == 0xA0) at = version->end();
    // Serial number, signature algorithm, issuer, validity, subject.
    for (int i = 0; i < 5; ++i) {
      const auto skipped = readDer(der, at);
      if (!skipped) return std::nullopt;
      at = skipped->end();
    }
    const auto spki = readDer(der, at);
    if (!spki || spki->tag != 0x30) return std::nullopt;
    return der.mid(at, spki->end() - at);
  } catch (const std::runtime_error &) {
    return std::nullopt;
  }
}

bool KeyPinning::hostMatches(const QString &host, const QString &apiHost) {
  const QString candidate = host.toLower();
  const QString api = apiHost.toLower();
  if (candidate == api) return true;
  const qsizetype dot = api.indexOf(QLatin1Char('.'));
  const QString parent = dot < 0 ? api : api.mid(dot + 1);
  // For the API host "api.x.y" the parent is "x.y": "cdn.x.y" and "a.b.x.y" match, while the added
  // dot keeps out "notx.y" and "x.y" itself.
  return candidate.endsWith(QLatin1Char('.') + parent);
}
