/*
 * Sends the REST calls, adds the client headers and the access token, and renews the sign-in when
 * the server refuses it. The verbs build a Request; authenticated ones run through sendMainRaw(),
 * which waits for a running renewal, retries once after a successful one and turns failures into
 * AppError. The others, and the renewal itself, use sendPlainRaw(), which does neither. The access
 * token lives in memory and the refresh token in the token store. Every coroutine may outlive the
 * client, so each checks `m_alive` after waiting and before using a member.
 */
#include "core/api/api_client.h"

#include "models/json_parse.h"

#include "core/api/api_base_url.h"
#include "core/api/error_mapping.h"
#include "core/logging/log_categories.h"
#include "core/state/state_scope.h"
#include "core/storage/token_store.h"

#include <QElapsedTimer>
#include <QLocale>

namespace {
// One line a request: its method, its path without the query, what came back and how long it
// took. Never a body or a header: those carry tokens, passwords and customers' data.
void logApiRequest(const QByteArray &verb, const QString &path, const TransportOutcome &outcome,
                   const QElapsedTimer &took) {
  if (!lcApi().isDebugEnabled()) return;
  QString result;
  if (const auto *answer = std::get_if<TransportAnswer>(&outcome)) {
    result = QString::number(answer->status);
  } else {
    const TransportFailure &failure = std::get<TransportFailure>(outcome);
    result = failure.response ? QString::number(failure.response->status) : failure.kind;
  }
  qCDebug(lcApi).noquote() << verb << path.section(u'?', 0, 0) << result << took.elapsed() << "ms";
}

// The body of a successful answer as the verbs give it. Bytes that do not read as JSON are
// no answer the caller could trust: taken for {}, a list would show as empty.
Json objectBody(const QByteArray &bytes, AnswerShape shape = AnswerShape::anyJson) {
  const bool empty = bytes.trimmed().isEmpty();
  // An empty body counts as {} here, but only under anyJson; under AnswerShape::object it is an
  // error further down.
  Json decoded = empty ? Json::object()
                       : parseJsonText(std::string_view(bytes.constData(), size_t(bytes.size())));
  if (decoded.is_discarded())
    throw AppError(GenericError{QStringLiteral("the answer is not readable JSON")});
  // Under anyJson, valid JSON that is not an object, such as a list, also ends as {}. A caller
  // that needs to tell the difference asks for AnswerShape::object.
  if (decoded.is_object() && !(empty && shape == AnswerShape::object)) return decoded;
  if (shape == AnswerShape::object)
    throw AppError(GenericError{QStringLiteral("the answer is not a JSON object")});
  return Json::object();
}

QByteArray bearerHeader(const QString &token) {
  return QByteArrayLiteral("Bearer ") + token.toUtf8();
}
}  // namespace

ApiClientOptions ApiClientOptions::defaults() {
  ApiClientOptions options;
  options.baseUrl = apiBaseUrl();
  options.pinnedKeys = KeyPinning::buildPins();
  return options;
}

ApiClient::ApiClient(StateScope &scope)
    : ApiClient(scope.read<TokenStore>(), ApiClientOptions::defaults()) {}

// The initialisers read `m_options`, not `options`, which has been moved from. The pins are tied
// to the host of the base address. `m_main` and `m_plain` share the ordinary timeouts,
// `m_transfer` and `m_upload` the transfer ones.
ApiClient::ApiClient(TokenStore &tokenStore, ApiClientOptions options)
    : m_tokenStore(tokenStore),
      m_options(std::move(options)),
      m_pinning(m_options.pinnedKeys, m_options.baseUrl.host()),
      m_main(m_network, m_options.timeouts, m_pinning, m_options.extraRootsPem),
      m_plain(m_network, m_options.timeouts, m_pinning, m_options.extraRootsPem),
      m_transfer(m_network, m_options.transferTimeouts, m_pinning, m_options.extraRootsPem),
      m_upload(m_network, m_options.transferTimeouts, m_noPins, m_options.extraRootsPem) {}

// The order matters: `m_alive` goes first, so a coroutine that resumes because the network closes
// finds it expired and throws instead of reading members that are being destroyed.
ApiClient::~ApiClient() {
  m_alive.reset();
  // Requests still waiting end now, with an error, rather than stay suspended for good.
  m_network.close();
}

// To be called after each co_await, with a weak pointer copied before it. The copy lies in the
// coroutine's frame and stays readable when the client is gone.
void ApiClient::stopIfGone(const std::weak_ptr<const bool> &alive) {
  if (alive.expired()) throw AppError(NetworkError{QStringLiteral("cancel")});
}

QCoro::Task<Json> ApiClient::get(QString path, QueryParams query, AnswerShape shape) {
  Request request{"GET", std::move(path), std::move(query), std::nullopt, std::nullopt};
  request.shape = shape;
  return sendMain(std::move(request));
}

// `bearer` is always sent on the unauthenticated path. On the authenticated one it is only a
// fallback for when the client holds no access token.
QCoro::Task<Json> ApiClient::post(QString path, std::optional<Json> data, bool authenticated,
                                  std::optional<QString> bearer) {
  Request request{"POST", std::move(path), {}, std::move(data), std::move(bearer)};
  if (!authenticated) return sendPlain(std::move(request));
  return sendMain(std::move(request));
}

QCoro::Task<Json> ApiClient::put(QString path, Json data) {
  return sendMain({"PUT", std::move(path), {}, std::move(data), std::nullopt});
}

QCoro::Task<Json> ApiClient::patch(QString path, Json data) {
  return sendMain({"PATCH", std::move(path), {}, std::move(data), std::nullopt});
}

QCoro::Task<Json> ApiClient::del(QString path, std::optional<Json> data) {
  return sendMain({"DELETE", std::move(path), {}, std::move(data), std::nullopt});
}

// Returns the raw answer without reading it as JSON, yet takes the same path as the other
// authenticated calls, including the renewal and retry after a 401.
QCoro::Task<TransportAnswer> ApiClient::download(QString path, QueryParams query,
                                                 std::chrono::milliseconds receiveTimeout,
                                                 DownloadTarget target) {
  Request request{"GET", std::move(path), std::move(query), std::nullopt, std::nullopt};
  request.receiveTimeout = receiveTimeout;
  request.maxAnswerBytes = kMaxDownloadBytes;
  request.target = std::move(target);
  return sendMainRaw(std::move(request));
}

QCoro::Task<QString> ApiClient::deviceId() {
  // Copies: QCoro's co_return would move out of the member.
  if (m_deviceId) co_return QString(*m_deviceId);
  const std::weak_ptr<const bool> alive = m_alive;
  // Requests that start while the first load runs share it, so one id is made and sent.
  const QString id = co_await m_deviceIdLoad.join([this] { return m_tokenStore.loadDeviceId(); });
  stopIfGone(alive);
  // Several callers may come back from the shared load; the first stores the id and the rest keep
  // it.
  if (!m_deviceId) m_deviceId = id;
  co_return QString(*m_deviceId);
}

QCoro::Task<> ApiClient::addClientHeaders(NetRequest &request) {
  const std::weak_ptr<const bool> alive = m_alive;
  const QString id = co_await deviceId();
  stopIfGone(alive);
  request.setHeader("X-Platform", "windows");
  request.setHeader("X-Device-Id", id.toUtf8());
  // The system's locale name up to its first "_", read anew for every request.
  request.setHeader("Accept-Language",
                    QLocale::system().name().section(QLatin1Char('_'), 0, 0).toUtf8());
}

// `request` is held by reference across the wait, so the caller must keep it alive; the send
// functions do so by holding it in their own frames and awaiting this call directly. The same goes
// for `prepared`, which addClientHeaders() fills.
QCoro::Task<NetRequest> ApiClient::prepare(const Request &request) {
  NetRequest prepared(joinUrl(m_options.baseUrl, request.path, request.query));
  prepared.setHeader("Content-Type", QByteArrayLiteral("application/json"));
  co_await addClientHeaders(prepared);
  co_return prepared;
}

QCoro::Task<Json> ApiClient::sendMain(Request request) {
  // Read before the request is moved away in the next statement.
  const AnswerShape shape = request.shape;
  const TransportAnswer answer = co_await sendMainRaw(std::move(request));
  co_return objectBody(answer.body, shape);
}

// Each pass of the loop is one attempt. It ends with an answer, an exception, or, at most once,
// another pass after a renewal. Headers and body are built anew in each pass, so the second
// attempt carries the new access token.
QCoro::Task<TransportAnswer> ApiClient::sendMainRaw(Request request) {
  const std::weak_ptr<const bool> alive = m_alive;
  for (;;) {
    // Wait for a running renewal, so the request goes out with the token it buys.
    co_await m_renewal.settle();
    stopIfGone(alive);
    NetRequest prepared = co_await prepare(request);
    stopIfGone(alive);
    // The client's own token takes precedence over the one passed with the request.
    if (m_accessToken)
      prepared.setHeader("Authorization", bearerHeader(*m_accessToken));
    else if (request.bearer)
      prepared.setHeader("Authorization", bearerHeader(*request.bearer));
    std::optional<QByteArray> body;
    if (request.body) body = QByteArray::fromStdString(request.body->dump());
    QElapsedTimer took;
    took.start();
    TransportOutcome outcome;
    if (request.target)
      outcome = co_await m_main.download(prepared, *request.target, request.receiveTimeout,
                                         request.maxAnswerBytes);
    else
      outcome = co_await m_main.send(prepared, request.verb, body, request.receiveTimeout,
                                     request.maxAnswerBytes);
    stopIfGone(alive);
    logApiRequest(request.verb, request.path, outcome, took);
    if (auto *answer = std::get_if<TransportAnswer>(&outcome)) co_return std::move(*answer);

    const TransportFailure &failure = std::get<TransportFailure>(outcome);
    std::optional<QString> code;
    // An error code can be read only from a response whose body was decoded as JSON; otherwise
    // `code` stays empty and matches none of the cases below.
    if (failure.response)
      if (const Json *json = std::get_if<Json>(&failure.response->body)) code = errorCodeOf(*json);
    const int status = failure.response ? failure.response->status : 0;

    // The callback only reports the state; the request itself still fails with the error thrown at
    // the end.
    if (status == 503 && code == QLatin1String("maintenance") && m_onMaintenance) m_onMaintenance();

    // A 401 with another code is the caller's error and goes straight to it. `retried` stops a
    // loop: if the server answers the second attempt with 401 as well, that error is thrown
    // without another renewal.
    if (status == 401 && !request.retried &&
        (code == QLatin1String("unauthorized") || code == QLatin1String("invalid_session"))) {
      // Requests refused at the same time join one renewal, so a single refresh call serves them
      // all.
      const Renewal renewal = co_await m_renewal.join([this] { return renew(); });
      stopIfGone(alive);
      if (renewal.renewed) {
        request.retried = true;
        continue;
      }
      if (renewal.sessionEnded) {
        if (m_onSessionExpired) m_onSessionExpired();
        throw AppError(SessionExpiredError{});
      }
      // The server could not be asked or failed otherwise: the sign-in still holds, only
      // this request failed.
      throw *renewal.error;
    }
    throw appErrorFromTransport(failure);
  }
}

// Must not wait for `m_renewal`: renew() sends through here, and would then wait for itself. A
// failure is returned rather than thrown, so renew() can look at its status.
QCoro::Task<TransportOutcome> ApiClient::sendPlainRaw(Request request) {
  const std::weak_ptr<const bool> alive = m_alive;
  NetRequest prepared = co_await prepare(request);
  stopIfGone(alive);
  if (request.bearer) prepared.setHeader("Authorization", bearerHeader(*request.bearer));
  std::optional<QByteArray> body;
  if (request.body) body = QByteArray::fromStdString(request.body->dump());
  QElapsedTimer took;
  took.start();
  TransportOutcome outcome = co_await m_plain.send(prepared, request.verb, body);
  stopIfGone(alive);
  logApiRequest(request.verb, request.path, outcome, took);
  co_return outcome;
}

QCoro::Task<Json> ApiClient::sendPlain(Request request) {
  TransportOutcome outcome = co_await sendPlainRaw(std::move(request));
  if (auto *answer = std::get_if<TransportAnswer>(&outcome)) co_return objectBody(answer->body);
  throw appErrorFromTransport(std::get<TransportFailure>(outcome));
}

// False covers both an ended sign-in and a renewal that merely failed; the reason is not passed
// on, and the session-expired callback is not called here.
QCoro::Task<bool> ApiClient::refreshSession() {
  const Renewal renewal = co_await m_renewal.join([this] { return renew(); });
  co_return renewal.renewed;
}

// Every result it returns sets exactly one of `renewed`, `sessionEnded` and `error`. sendMainRaw()
// relies on this when it dereferences `error` after ruling out the other two.
QCoro::Task<ApiClient::Renewal> ApiClient::renew() {
  const std::weak_ptr<const bool> alive = m_alive;
  Renewal outcome;
  std::optional<QString> token;
  try {
    token = co_await m_tokenStore.readRefreshToken();
  } catch (const std::exception &error) {
    // A token store that cannot be read is no proof that the sign-in is over, so this is an error
    // and not an ended session.
    outcome.error = GenericError{QString::fromUtf8(error.what())};
    co_return outcome;
  }
  stopIfGone(alive);
  if (!token || token->isEmpty()) {
    qCDebug(lcAuth) << "renewal: no stored sign-in";
    outcome.sessionEnded = true;
    co_return outcome;
  }

  Request request{"POST",
                  QStringLiteral("/auth/refresh"),
                  {},
                  Json{{"refresh_token", token->toStdString()}},
                  std::nullopt};
  const TransportOutcome answer = co_await sendPlainRaw(std::move(request));
  stopIfGone(alive);
  if (const auto *failure = std::get_if<TransportFailure>(&answer)) {
    // Only a 401 ends the sign-in. With a 500, or with no response at all, both tokens are kept
    // and a later request can try the renewal again.
    if (failure->response && failure->response->status == 401) {
      m_accessToken.reset();
      try {
        co_await m_tokenStore.deleteRefreshToken();
      } catch (const std::exception &) {
        // The sign-in ends all the same; the server no longer honours the token.
      }
      stopIfGone(alive);
      qCDebug(lcAuth) << "renewal refused: the sign-in has ended";
      outcome.sessionEnded = true;
      co_return outcome;
    }
    qCDebug(lcAuth).noquote() << "renewal failed:"
                              << (failure->response ? QString::number(failure->response->status)
                                                    : failure->kind);
    // Building the error may itself throw; it is caught so that the waiting requests still get a
    // filled Renewal.
    try {
      outcome.error = appErrorFromTransport(*failure);
    } catch (const std::exception &error) {
      outcome.error = GenericError{QString::fromUtf8(error.what())};
    }
    co_return outcome;
  }

  // A successful status is not enough: the answer must also be readable and its tokens stored. An
  // AppError keeps its kind, and other exceptions, such as those for a malformed session, are
  // wrapped.
  try {
    co_await storeSession(objectBody(std::get<TransportAnswer>(answer).body));
    qCDebug(lcAuth) << "renewed the sign-in";
    outcome.renewed = true;
  } catch (const AppError &error) {
    outcome.error = error;
  } catch (const std::exception &error) {
    outcome.error = GenericError{QString::fromUtf8(error.what())};
  }
  co_return outcome;
}

// `body` is taken by value because the iterator and the token references point into it and must
// hold across the wait. An answer without a session, or with a null one, stores nothing but is
// still handed to `m_onSession`.
QCoro::Task<> ApiClient::storeSession(Json body) {
  const auto session = body.find("session");
  if (session != body.end() && !session->is_null()) {
    if (!session->is_object())
      throw std::invalid_argument("the session of the answer is not an object");
    // at() throws when the key is missing, so a session lacking either token is rejected before
    // anything is stored.
    const Json &access = session->at("access_token");
    const Json &refresh = session->at("refresh_token");
    if (!access.is_string()) throw std::invalid_argument("the access token is not a text");
    m_accessToken = QString::fromStdString(access.get<std::string>());
    if (!refresh.is_string()) throw std::invalid_argument("the refresh token is not a text");
    const std::weak_ptr<const bool> alive = m_alive;
    co_await m_tokenStore.writeRefreshToken(QString::fromStdString(refresh.get<std::string>()));
    stopIfGone(alive);
  }
  // Called last, so that when a session came along, both tokens are in place by the time the
  // listener acts on it.
  if (m_onSession) m_onSession(body);
}
