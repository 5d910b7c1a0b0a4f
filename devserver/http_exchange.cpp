/*
 * Gives handlers easy access to a request's headers, JSON body and bearer token, and turns their
 * replies into HTTP/1.1 bytes. A body that is empty, malformed or of the wrong shape becomes
 * nullopt or an empty object instead of an exception, so a handler can look up members without
 * checking first. The reply builders only fill in a plain struct; serialise() later makes the wire
 * text from it.
 */
#include "http_exchange.h"

// The first match in arrival order wins. The comparison is exact, so the argument must already be
// lower case, and a missing header looks the same as an empty one.
QByteArray HttpRequest::header(const QByteArray &lowerName) const {
  for (const auto &[name, value] : headers) {
    if (name == lowerName) return value;
  }
  return {};
}

std::optional<Json> HttpRequest::json() const {
  if (parsedBody) {
    // A discarded value here is the mark of a parse that failed, so the body is not parsed a
    // second time.
    if (parsedBody->is_discarded()) return std::nullopt;
    return *parsedBody;
  }
  if (body.trimmed().isEmpty()) return std::nullopt;
  // The last argument turns exceptions off: malformed text comes back as a discarded value, which
  // the next line maps to nullopt.
  Json parsed = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

Json HttpRequest::jsonObject() const {
  auto parsed = json();
  if (parsed && parsed->is_object()) return *parsed;
  return Json::object();
}

QByteArray HttpRequest::bearerToken() const {
  const QByteArray value = header("authorization").trimmed();
  static const QByteArray prefix = "bearer ";
  // The scheme matches in any case. "Bearer " without a token is trimmed to 6 characters, shorter
  // than the 7 of the prefix, and so gives an empty result.
  if (value.size() <= prefix.size() || value.left(prefix.size()).toLower() != prefix) return {};
  return value.mid(prefix.size()).trimmed();
}

HttpReply HttpReply::json(const Json &body, int status) {
  HttpReply reply;
  reply.status = status;
  // dump() throws on text that is not valid UTF-8, so strings from other sources than QString must
  // be UTF-8 before they get here.
  reply.body = QByteArray::fromStdString(body.dump());
  return reply;
}

// Details that are not an object are replaced by {}, so a client can read error.details as an
// object in every error reply.
HttpReply HttpReply::error(int status, const QString &code, const QString &message,
                           const Json &details) {
  return json({{"error",
                {{"code", code.toStdString()},
                 {"message", message.toStdString()},
                 {"details", details.is_object() ? details : Json::object()}}}},
              status);
}

HttpReply HttpReply::noContent() {
  HttpReply reply;
  reply.status = 204;
  // An empty type makes serialise() leave out the Content-Type line, which would otherwise say
  // JSON.
  reply.contentType.clear();
  return reply;
}

HttpReply HttpReply::raw(int status, const QByteArray &contentType, const QByteArray &body) {
  HttpReply reply;
  reply.status = status;
  reply.contentType = contentType;
  reply.body = body;
  return reply;
}

namespace {

// The standard reason phrases of the statuses the server answers; clients read only the code.
QByteArray reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 413:
      return "Content Too Large";
    case 415:
      return "Unsupported Media Type";
    case 422:
      return "Unprocessable Content";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      // A status missing from the table still gets a complete status line: 501 goes out as
      // "HTTP/1.1 501 Status".
      return "Status";
  }
}

}  // namespace

QByteArray HttpReply::serialise(const QByteArray &connection, bool withBody) const {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
  if (!contentType.isEmpty()) out += "Content-Type: " + contentType + "\r\n";
  for (const auto &[name, value] : headers) out += name + ": " + value + "\r\n";
  if (!connection.isEmpty()) out += "Connection: " + connection + "\r\n";
  // The length is counted from the body here, so an entry in `headers` must not carry a
  // Content-Length of its own. The doubled CR LF ends the head.
  out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
  if (withBody) out += body;
  return out;
}

std::optional<QString> jsonString(const Json &object, const char *key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

// Absent, null and non-text members all become an empty text; use jsonString() where that
// difference matters.
QString jsonText(const Json &object, const char *key) {
  return jsonString(object, key).value_or(QString());
}

Json toJson(const QString &text) {
  return text.toStdString();
}
