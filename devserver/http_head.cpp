/*
 * Reads the head of an HTTP request and works out how its body is framed and whether the
 * connection stays open. The steps build on each other: line ends, request line, target, headers,
 * and then the checks that go through the finished header list with headerTokens(). The first rule
 * broken ends the parse with a refusal of status 400, 501 or 505, so a returned head has passed
 * them all. No state is kept between calls.
 */
#include "http_head.h"

#include <QUrl>

#include <algorithm>

namespace {

// ASCII only. Space, colon and control characters are not in the set, so none of them can be part
// of a method or header name.
bool isTokenChar(char c) {
  static const QByteArray marks = QByteArrayLiteral("!#$%&'*+-.^_`|~");
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         marks.contains(c);
}

bool isToken(QByteArrayView text) {
  if (text.isEmpty()) return false;
  for (char c : text)
    if (!isTokenChar(c)) return false;
  return true;
}

bool hasControl(QByteArrayView text) {
  for (char c : text) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and count
    // as controls, and UTF-8 text would be refused.
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7f) return true;
  }
  return false;
}

}  // namespace

// Repeated headers and comma lists end up in one list: "a, B" and a second header "c" give a, b,
// c. Empty parts are dropped, so a header can be present and still give no token. The name must be
// lower case, as the stored names are.
QList<QByteArray> headerTokens(const HttpRequest &request, const QByteArray &name) {
  QList<QByteArray> tokens;
  for (const auto &[key, value] : request.headers) {
    if (key != name) continue;
    for (const QByteArray &part : value.split(',')) {
      const QByteArray token = part.trimmed().toLower();
      if (!token.isEmpty()) tokens << token;
    }
  }
  return tokens;
}

std::variant<HttpHead, HttpRefusal> parseHttpHead(const QByteArray &text) {
  const auto bad = [](const QString &message) {
    return HttpRefusal{400, QStringLiteral("bad_request"), message};
  };
  QList<QByteArray> lines = text.split('\n');
  // At least one LF must be in the text: without it this would remove the only piece and leave
  // takeFirst() below an empty list.
  lines.removeLast();  // what follows the last line's LF
  for (QByteArray &line : lines) {
    if (!line.endsWith('\r')) return bad(QStringLiteral("Lines end with CR LF."));
    line.chop(1);
  }
  const QList<QByteArray> start = lines.takeFirst().split(' ');
  // Single spaces only: "GET  / HTTP/1.1" with two spaces splits into four pieces and is refused.
  if (start.size() != 3 || !isToken(start[0]) || start[1].isEmpty())
    return bad(QStringLiteral("The request line is malformed."));
  const QByteArray &version = start[2];
  if (version != "HTTP/1.1" && version != "HTTP/1.0") {
    // "HTTP/2.0" is a version not spoken here and gets 505, while "FTP/1.0" is no HTTP version at
    // all and gets 400.
    if (version.startsWith("HTTP/"))
      return HttpRefusal{505, QStringLiteral("http_version_not_supported"),
                         QStringLiteral("HTTP/1.1 and HTTP/1.0 are spoken here.")};
    return bad(QStringLiteral("The request line is malformed."));
  }
  const QByteArray &target = start[1];
  const QUrl url = QUrl::fromEncoded(target, QUrl::StrictMode);
  // The leading slash rules out the full-URL form and the "*" of OPTIONS.
  if (!target.startsWith('/') || !url.isValid() || hasControl(target))
    return bad(QStringLiteral("The request target is not a path."));

  HttpHead head;
  HttpRequest &request = head.request;
  request.method = start[0].toUpper();
  // The path stays percent-encoded, so the "%2F" in "/a%2Fb" is not taken for a separator.
  request.path = url.path(QUrl::FullyEncoded);
  request.query = QUrlQuery(url);
  for (const QByteArray &line : lines) {
    if (line.isEmpty()) continue;
    const qsizetype colon = line.indexOf(':');
    // A name must touch its colon; a line starting with white space is an obsolete fold.
    if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)))
      return bad(QStringLiteral("A header line is malformed."));
    const QByteArray value = line.mid(colon + 1).trimmed();
    // The CR of the line end is already cut off, so a CR found here stands inside the value.
    if (hasControl(value)) return bad(QStringLiteral("A header holds control characters."));
    request.headers.append({line.left(colon).toLower(), value});
  }

  const bool http11 = version == "HTTP/1.1";
  head.http10 = !http11;
  int hosts = 0;
  for (const auto &header : request.headers) hosts += header.first == "host";
  // HTTP/1.1 needs exactly one Host; HTTP/1.0 may leave it out but not repeat it.
  if (http11 ? hosts != 1 : hosts > 1) return bad(QStringLiteral("One \"Host\" header, please."));

  const QList<QByteArray> connection = headerTokens(request, "connection");
  // HTTP/1.1 stays open unless told "close"; HTTP/1.0 closes unless told "keep-alive".
  head.keepAlive = http11 ? !connection.contains("close") : connection.contains("keep-alive");
  head.upgrade = headerTokens(request, "upgrade").contains("websocket");
  head.expectContinue = headerTokens(request, "expect").contains("100-continue");

  const QList<QByteArray> lengths = headerTokens(request, "content-length");
  const QList<QByteArray> codings = headerTokens(request, "transfer-encoding");
  // Presence is tracked apart from the tokens: an empty "Content-Length:" gives no token, yet must
  // be refused rather than read as no body.
  bool lengthHeader = false;
  bool codingHeader = false;
  for (const auto &header : request.headers) {
    lengthHeader |= header.first == "content-length";
    codingHeader |= header.first == "transfer-encoding";
  }
  if (codingHeader) {
    // Both framings at once is how requests are smuggled past a proxy.
    if (lengthHeader || !http11)
      return bad(QStringLiteral("Transfer-Encoding goes without Content-Length, in HTTP/1.1."));
    // The list must be exactly one "chunked"; "gzip, chunked" gets 501.
    if (codings != QList<QByteArray>{"chunked"})
      return HttpRefusal{501, QStringLiteral("unsupported_transfer_encoding"),
                         QStringLiteral("Only the chunked transfer coding is understood.")};
    head.chunked = true;
  } else if (lengthHeader) {
    if (lengths.isEmpty()) return bad(QStringLiteral("Content-Length is not a length."));
    // "5, 5" is taken as 5, while "5, 6" and even "5, 05" are refused, since the texts must be
    // equal. The limit of 15 digits keeps the value well inside a qint64.
    for (const QByteArray &length : lengths) {
      // Digits only: no sign, no space, no second opinion.
      const bool digits =
          length.size() <= 15 &&
          std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (!digits || length != lengths.front())
        return bad(QStringLiteral("Content-Length is not one length."));
    }
    // Without either framing header the length stays unset, which differs from a stated length of
    // 0.
    head.length = lengths.front().toLongLong();
  }
  return head;
}
