/*
 * Sends one request and sorts its end into an answer or a failure. The public methods only fill in
 * an exchange; run() adds the limits and trust, awaits the network stack and reads the result.
 */
#include "core/api/http_transport.h"

#include "core/api/network_stack.h"

HttpTransport::HttpTransport(NetworkStack &network, TransportTimeouts timeouts,
                             const KeyPinning &pinning, QList<QByteArray> extraRootsPem)
    : m_network(network),
      m_timeouts(timeouts),
      m_pinning(pinning),
      m_extraRootsPem(std::move(extraRootsPem)) {}

QCoro::Task<TransportOutcome> HttpTransport::send(
    NetRequest request, QByteArray verb, std::optional<QByteArray> body,
    std::optional<std::chrono::milliseconds> receiveTimeout, qint64 maxAnswerBytes) {
  NetExchange exchange;
  exchange.request = std::move(request);
  exchange.verb = std::move(verb);
  exchange.body = std::move(body);
  exchange.maxAnswerBytes = maxAnswerBytes;
  // This method is no coroutine itself: run() takes the exchange by value, so the request data
  // lives in run's own frame after this returns.
  return run(std::move(exchange), receiveTimeout);
}

QCoro::Task<TransportOutcome> HttpTransport::download(
    NetRequest request, DownloadTarget target,
    std::optional<std::chrono::milliseconds> receiveTimeout, qint64 maxAnswerBytes) {
  NetExchange exchange;
  exchange.request = std::move(request);
  // The verb stays at the exchange's default, GET.
  exchange.target = std::move(target);
  exchange.maxAnswerBytes = maxAnswerBytes;
  return run(std::move(exchange), receiveTimeout);
}

QCoro::Task<TransportOutcome> HttpTransport::postForm(
    NetRequest request, QList<FormPart> parts,
    std::optional<std::chrono::milliseconds> receiveTimeout) {
  NetExchange exchange;
  exchange.request = std::move(request);
  exchange.verb = "POST";
  exchange.form = std::move(parts);
  exchange.maxAnswerBytes = kMaxAnswerBytes;
  return run(std::move(exchange), receiveTimeout);
}

QCoro::Task<TransportOutcome> HttpTransport::run(
    NetExchange exchange, std::optional<std::chrono::milliseconds> receiveTimeout) {
  TransportFailure failure;
  // A pinned build trusts no connection it cannot check.
  if (m_pinning.enabled() && exchange.request.url.scheme() != QLatin1String("https")) {
    // Decided before the network stack is asked for, so nothing has been sent.
    failure.kind = QStringLiteral("badCertificate");
    co_return failure;
  }
  NetworkAccess *access = m_network.access();
  if (!access) {
    failure.cause = GenericError{m_network.loadError()};
    co_return failure;
  }
  exchange.limits = m_timeouts;
  // Changes the exchange's copy only; the transport's own limits stay as they were for later
  // requests.
  if (receiveTimeout) exchange.limits.receive = *receiveTimeout;
  exchange.trust = ConnectionTrust{m_pinning.pins(), m_pinning.apiHost(), m_extraRootsPem};

  const NetResult result = co_await access->exchange(std::move(exchange));
  // What the download target raised leaves as an exception, not as a TransportFailure, so it must
  // be checked before the failure fields.
  if (result.raised) std::rethrow_exception(result.raised);
  if (!result.failureKind.isEmpty()) {
    failure.kind = result.failureKind;
    co_return failure;
  }
  if (result.refusal) {
    failure.cause = GenericError{*result.refusal};
    co_return failure;
  }
  const int status = result.status.value_or(0);
  if (status >= 200 && status < 300) co_return TransportAnswer{status, result.body, result.headers};
  // With no redirects followed, a 3xx lands here as a failure like 4xx and 5xx, and so does a
  // missing status, read as 0. The body is decoded so that the error mapping can look for the
  // server's error object.
  failure.response = TransportFailure::Response{status, TransportFailure::decodeBody(result.body)};
  co_return failure;
}
