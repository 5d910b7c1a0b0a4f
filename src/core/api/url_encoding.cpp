/*
 * Percent-encodes ids and query parameters and joins them to a base address as bytes.
 */
#include "core/api/url_encoding.h"

QString pathSegment(const QString &id) {
  return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QByteArray encodeQuery(const QueryParams &query) {
  QByteArray encoded;
  for (const auto &[key, value] : query) {
    if (!encoded.isEmpty()) encoded += '&';
    encoded += QUrl::toPercentEncoding(key);
    encoded += '=';
    encoded += QUrl::toPercentEncoding(value);
  }
  return encoded;
}

QUrl joinUrl(const QUrl &base, const QString &path, const QueryParams &query) {
  // No slash is put between base and path, so `path` must begin with one: "/api/" and "/me" give
  // "/api/me".
  QByteArray encoded = base.toEncoded();
  while (encoded.endsWith('/')) encoded.chop(1);
  encoded += path.toUtf8();
  if (!query.isEmpty()) encoded += '?' + encodeQuery(query);
  return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}
