#pragma once

#include "core/api/http_transport.h"
#include "core/api/key_pinning.h"
#include "core/api/network_stack.h"
#include "core/api/shared_flight.h"
#include "core/api/url_encoding.h"
#include "models/json.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class StateScope;
class TokenStore;

struct ApiClientOptions {
  QUrl baseUrl;
  QSet<QString> pinnedKeys;
  // PEM roots trusted besides the system's: a test's own authority; empty in the app.
  QList<QByteArray> extraRootsPem;
  // The main and the plain transport.
  TransportTimeouts timeouts;
  // Uploads: long sends, no receive limit.
  TransportTimeouts transferTimeouts{std::chrono::seconds(8), std::chrono::seconds(60),
                                     std::chrono::milliseconds(0)};

  // The build's address and pins with the standard limits.
  static ApiClientOptions defaults();
};

// What a caller needs of a successful answer's body.
enum class AnswerShape {
  // Any JSON value or none; one that is not an object reads as {}.
  anyJson,
  // A JSON object: a list answer read as {} would read as an empty list, so any other body
  // fails as unreadable.
  object,
};

// The one HTTP client of the REST API. Every verb resolves to the answer body as a JSON
// object (any other JSON value, or no body, reads as {}) or throws an AppError; a body that
// is not JSON, or nests too deep, fails with a GenericError rather than read as nothing. The main
// transport carries the access token and renews the sign-in once when the server refuses it; the
// plain transport serves the calls that need no sign-in and is never renewed.
class ApiClient : public QObject {
  Q_OBJECT
 public:
  // Report files may be far larger than any API answer.
  static constexpr qint64 kMaxDownloadBytes = 256 * 1024 * 1024;

  explicit ApiClient(StateScope &scope);
  ApiClient(TokenStore &tokenStore, ApiClientOptions options);
  ~ApiClient() override;

  QCoro::Task<Json> get(QString path, QueryParams query = {},
                        AnswerShape shape = AnswerShape::anyJson);
  // `authenticated` false sends on the plain transport, with `bearer` as its token if given.
  QCoro::Task<Json> post(QString path, std::optional<Json> data = std::nullopt,
                         bool authenticated = true, std::optional<QString> bearer = std::nullopt);
  QCoro::Task<Json> put(QString path, Json data);
  QCoro::Task<Json> patch(QString path, Json data);
  QCoro::Task<Json> del(QString path, std::optional<Json> data = std::nullopt);
  // A GET on the main transport for file downloads of up to kMaxDownloadBytes: the body goes
  // to `target` as it arrives and the answer holds the status and headers only;
  // `receiveTimeout` replaces the transport's limit for this one request. After a failure,
  // what the target was given is the caller's to discard.
  QCoro::Task<TransportAnswer> download(QString path, QueryParams query,
                                        std::chrono::milliseconds receiveTimeout,
                                        DownloadTarget target);

  // Buys a new token pair with the stored refresh token; joins a renewal that runs.
  QCoro::Task<bool> refreshSession();
  // Keeps the token pair under "session" of a sign-in answer, then calls onSession.
  QCoro::Task<> storeSession(Json body);
  void clearAccessToken() { m_accessToken.reset(); }
  bool holdsAccessToken() const { return m_accessToken.has_value(); }

  void setOnSession(std::function<void(const Json &)> hook) { m_onSession = std::move(hook); }
  const std::function<void(const Json &)> &onSession() const { return m_onSession; }
  void setOnSessionExpired(std::function<void()> hook) { m_onSessionExpired = std::move(hook); }
  void setOnMaintenance(std::function<void()> hook) { m_onMaintenance = std::move(hook); }

  const QUrl &baseUrl() const { return m_options.baseUrl; }
  const KeyPinning &pinning() const { return m_pinning; }
  const QList<QByteArray> &extraRootsPem() const { return m_options.extraRootsPem; }
  NetworkStack &network() { return m_network; }
  HttpTransport &transferTransport() { return m_transfer; }
  // Picture uploads to the store a presigned form names: like the transfer transport, but the
  // store is not the API and its certificate is not one of the API's pins.
  HttpTransport &uploadTransport() { return m_upload; }

 private:
  struct Request {
    QByteArray verb;
    QString path;
    QueryParams query;
    std::optional<Json> body;
    std::optional<QString> bearer;
    // Repeated once after a renewal; never renewed again.
    bool retried = false;
    std::optional<std::chrono::milliseconds> receiveTimeout = std::nullopt;
    AnswerShape shape = AnswerShape::anyJson;
    qint64 maxAnswerBytes = HttpTransport::kMaxAnswerBytes;
    // A download's body goes here rather than into the answer.
    std::optional<DownloadTarget> target = std::nullopt;
  };
  struct Renewal {
    bool renewed = false;
    // The server refused the refresh token, or none is stored: the sign-in is over.
    bool sessionEnded = false;
    std::optional<AppError> error;
  };

  QCoro::Task<Json> sendMain(Request request);
  QCoro::Task<TransportAnswer> sendMainRaw(Request request);
  QCoro::Task<Json> sendPlain(Request request);
  QCoro::Task<TransportOutcome> sendPlainRaw(Request request);
  QCoro::Task<Renewal> renew();
  QCoro::Task<NetRequest> prepare(const Request &request);
  QCoro::Task<> addClientHeaders(NetRequest &request);
  QCoro::Task<QString> deviceId();

  // Stops the client's own coroutines once it is gone: a request resumed after the client
  // died ends with a "cancel" NetworkError instead of touching freed members.
  static void stopIfGone(const std::weak_ptr<const bool> &alive);

  std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
  TokenStore &m_tokenStore;
  ApiClientOptions m_options;
  KeyPinning m_pinning;
  NetworkStack m_network;
  HttpTransport m_main;
  HttpTransport m_plain;
  HttpTransport m_transfer;
  KeyPinning m_noPins;
  HttpTransport m_upload;
  std::optional<QString> m_accessToken;
  std::optional<QString> m_deviceId;
  SharedFlight<QString> m_deviceIdLoad;
  SharedFlight<Renewal> m_renewal;
  std::function<void(const Json &)> m_onSession;
  std::function<void()> m_onSessionExpired;
  std::function<void()> m_onMaintenance;
};
