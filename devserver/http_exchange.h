#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

using Json = nlohmann::ordered_json;

// One request as the modules see it: copied out of the socket, so it can outlive it.
struct HttpRequest {
  QByteArray method;
  QString path;  // the full path, "/v1/auth/login"
  QUrlQuery query;
  QList<QPair<QByteArray, QByteArray>> headers;  // names lower-cased, in arrival order
  QByteArray body;
  QString peer;                    // the caller's address, "127.0.0.1"
  QHash<QString, QString> params;  // path parameters of the matched route
  // The body parsed once by the server; json() parses afresh while it is not set.
  std::shared_ptr<const Json> parsedBody;

  QByteArray header(const QByteArray &lowerName) const;
  // The JSON body when it parses; none for an empty or malformed body.
  std::optional<Json> json() const;
  // The JSON body when it is an object, else an empty object.
  Json jsonObject() const;
  // The token after "Bearer ", empty when there is none.
  QByteArray bearerToken() const;
};

struct HttpReply {
  int status = 200;
  QByteArray contentType = "application/json";
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;  // further headers, "Retry-After" for one

  static HttpReply json(const Json &body, int status = 200);
  static HttpReply error(int status, const QString &code, const QString &message = {},
                         const Json &details = Json::object());
  static HttpReply noContent();
  static HttpReply raw(int status, const QByteArray &contentType, const QByteArray &body);

  // The whole HTTP/1.1 answer, ready for the socket; `connection` fills "Connection" when set.
  // `withBody` false leaves the body out (an answer to HEAD) but keeps its length.
  QByteArray serialise(const QByteArray &connection = {}, bool withBody = true) const;
};

// Reads a JSON text member; none when absent or not a text.
std::optional<QString> jsonString(const Json &object, const char *key);
QString jsonText(const Json &object, const char *key);
Json toJson(const QString &text);
// A text as the JSON library keeps it.
inline std::string stdString(const QString &text) {
  return text.toStdString();
}
