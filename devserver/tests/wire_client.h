#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>

using Json = nlohmann::ordered_json;

// One answer as it came over the wire.
struct WireAnswer {
  int status = 0;  // 0 when no answer arrived
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  QByteArray raw;
  Json body;  // the parsed body, null when it is not JSON
  QByteArray contentType;

  std::string errorCode() const;
};

// A blocking HTTP client for tests: raw JSON in, raw JSON out, through a real socket.
class WireClient {
 public:
  explicit WireClient(QUrl base = {}) : m_base(std::move(base)) {}
  void setBase(QUrl base) { m_base = std::move(base); }

  WireAnswer send(const QByteArray &method, const QString &path,
                  const std::optional<Json> &body = std::nullopt, const QByteArray &bearer = {},
                  std::chrono::milliseconds timeout = std::chrono::seconds(10));
  WireAnswer get(const QString &path, const QByteArray &bearer = {}) {
    return send("GET", path, std::nullopt, bearer);
  }
  WireAnswer post(const QString &path, const std::optional<Json> &body = std::nullopt,
                  const QByteArray &bearer = {}) {
    return send("POST", path, body, bearer);
  }

 private:
  QUrl m_base;
  QNetworkAccessManager m_network;
};
