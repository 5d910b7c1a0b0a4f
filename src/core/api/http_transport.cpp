#include "core/api/http_transport.h"

#include "core/api/one_shot_body.h"
#include "core/api/reply_deadline.h"
#include "core/api/reply_size_limit.h"
#include "core/api/reply_stream.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>

#include <coroutine>
#include <memory>

namespace {
// The kind of a failure that got no answer, named as callers expect it.
QString failureKind(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::OperationCanceledError:
      return QStringLiteral("cancel");
    case QNetworkReply::TimeoutError:
      return QStringLiteral("connectionTimeout");
    case QNetworkReply::SslHandshakeFailedError:
      return QStringLiteral("badCertificate");
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    // The connection closed before the answer and the body was not sent again.
    case QNetworkReply::ContentReSendError:
      return QStringLiteral("connectionError");
    default:
      return QStringLiteral("unknown");
  }
}

// Resumes the request inside finished() (or the reply's destruction), not on a later turn of
// the event loop: a client that is torn down aborts its replies, and its requests must end
// then, before the replies are deleted, rather than stay suspended for good.
class ReplyFinishedAwaiter {
 public:
  explicit ReplyFinishedAwaiter(QNetworkReply *reply) : m_reply(reply) {}
  bool await_ready() const { return m_reply->isFinished(); }
  void await_suspend(std::coroutine_handle<> awaiting) {
    const auto resume = [this, awaiting] {
      QObject::disconnect(m_finished);
      QObject::disconnect(m_destroyed);
      awaiting.resume();
    };
    m_finished =
        QObject::connect(m_reply, &QNetworkReply::finished, m_reply, resume, Qt::DirectConnection);
    m_destroyed =
        QObject::connect(m_reply, &QObject::destroyed, m_reply, resume, Qt::DirectConnection);
  }
  void await_resume() const {}

 private:
  QNetworkReply *m_reply;
  QMetaObject::Connection m_finished;
  QMetaObject::Connection m_destroyed;
};

// Only these may be sent again by Qt when the connection closes before the answer.
bool isSafeMethod(const QByteArray &verb) {
  return verb == "GET" || verb == "HEAD";
}

// A download its target stopped: a write the file refused, or a caller that gave it up.
std::optional<TransportFailure> streamFailure(const ReplyStream &stream) {
  TransportFailure failure;
  if (stream.writeFailed())
    failure.cause = GenericError{QStringLiteral("the download could not be written")};
  else if (stream.stopped())
    failure.kind = QStringLiteral("cancel");
  else
    return std::nullopt;
  return failure;
}

struct ReplyDeleter {
  void operator()(QNetworkReply *reply) const {
    if (reply) reply->deleteLater();
  }
};
}  // namespace

std::optional<QByteArray> TransportAnswer::header(QByteArrayView name) const {
  for (const auto &[key, value] : headers)
    if (name.compare(key, Qt::CaseInsensitive) == 0) return value;
  return std::nullopt;
}

HttpTransport::HttpTransport(QNetworkAccessManager &network, TransportTimeouts timeouts,
                             const KeyPinning &pinning, QList<QSslCertificate> extraRoots)
    : m_network(network),
      m_timeouts(timeouts),
      m_pinning(pinning),
      m_extraRoots(std::move(extraRoots)) {}

QCoro::Task<TransportOutcome> HttpTransport::send(
    QNetworkRequest request, QByteArray verb, std::optional<QByteArray> body,
    std::optional<std::chrono::milliseconds> receiveTimeout, qint64 maxAnswerBytes) {
  ReplyStarter start = [this, verb = std::move(verb),
                        body = std::move(body)](const QNetworkRequest &prepared) {
    if (isSafeMethod(verb))
      return body ? m_network.sendCustomRequest(prepared, verb, *body)
                  : m_network.sendCustomRequest(prepared, verb);
    // A write reaches the server once: a lost answer is the caller's to retry or not.
    QNetworkRequest once = prepared;
    const QByteArray bytes = body.value_or(QByteArray());
    once.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
    once.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *device = new OneShotBody(bytes);
    QNetworkReply *reply = m_network.sendCustomRequest(once, verb, device);
    device->setParent(reply);
    return reply;
  };
  return run(std::move(request), std::move(start), receiveTimeout, maxAnswerBytes);
}

QCoro::Task<TransportOutcome> HttpTransport::download(
    QNetworkRequest request, DownloadTarget target,
    std::optional<std::chrono::milliseconds> receiveTimeout, qint64 maxAnswerBytes) {
  ReplyStarter start = [this](const QNetworkRequest &prepared) { return m_network.get(prepared); };
  return run(std::move(request), std::move(start), receiveTimeout, maxAnswerBytes,
             std::move(target));
}

QCoro::Task<TransportOutcome> HttpTransport::postForm(
    QNetworkRequest request, QHttpMultiPart *form,
    std::optional<std::chrono::milliseconds> receiveTimeout) {
  // Held until the reply takes it, so a request refused before sending frees it too.
  auto owned = std::make_shared<std::unique_ptr<QHttpMultiPart>>(form);
  ReplyStarter start = [this, owned](const QNetworkRequest &prepared) {
    QHttpMultiPart *taken = owned->release();
    QNetworkReply *reply = m_network.post(prepared, taken);
    taken->setParent(reply);
    return reply;
  };
  return run(std::move(request), std::move(start), receiveTimeout);
}

QCoro::Task<TransportOutcome> HttpTransport::run(
    QNetworkRequest request, ReplyStarter start,
    std::optional<std::chrono::milliseconds> receiveTimeout, qint64 maxAnswerBytes,
    std::optional<DownloadTarget> target) {
  // A redirect would carry the bearer token to wherever the answer points.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  const QString host = request.url().host();
  if (m_pinning.enabled()) {
    // A pinned build trusts no connection it cannot check.
    if (request.url().scheme() != QLatin1String("https")) {
      TransportFailure refused;
      refused.kind = QStringLiteral("badCertificate");
      co_return refused;
    }
  }
  if (!m_extraRoots.isEmpty()) {
    QSslConfiguration ssl = request.sslConfiguration();
    ssl.setCaCertificates(ssl.caCertificates() + m_extraRoots);
    request.setSslConfiguration(ssl);
  }

  std::unique_ptr<QNetworkReply, ReplyDeleter> reply(start(request));
  QPointer<QNetworkReply> guard(reply.get());
  TransportTimeouts limits = m_timeouts;
  if (receiveTimeout) limits.receive = *receiveTimeout;
  auto *deadline = new ReplyDeadline(reply.get(), limits);
  auto *size = new ReplySizeLimit(reply.get(), maxAnswerBytes);
  // Ends with this request, so nothing is written to the target once the caller has its answer.
  std::optional<ReplyStream> stream;
  if (target) stream.emplace(reply.get(), std::move(*target), *size);

  bool pinRejected = false;
  if (m_pinning.enabled()) {
    // encrypted() comes for a new connection after the platform verified its chain, before
    // any byte of the request is sent; the leaf is checked again on every reply, so a reused
    // connection is judged too.
    const auto check = [&pinRejected, raw = reply.get(), host, this] {
      if (pinRejected || raw->isFinished()) return;
      if (!m_pinning.peerPasses(host, raw->sslConfiguration().peerCertificate())) {
        pinRejected = true;
        raw->abort();
      }
    };
    QObject::connect(reply.get(), &QNetworkReply::encrypted, reply.get(), check);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), check);
  }

  co_await ReplyFinishedAwaiter(reply.get());
  if (!guard) {
    // Deleted with its manager: nothing is left to delete.
    (void)reply.release();
    TransportFailure lost;
    lost.kind = QStringLiteral("cancel");
    co_return lost;
  }

  if (m_pinning.enabled() && !pinRejected &&
      !m_pinning.peerPasses(host, reply->sslConfiguration().peerCertificate()))
    pinRejected = true;

  const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  TransportFailure failure;
  if (stream && stream->raised()) std::rethrow_exception(stream->raised());
  if (pinRejected) {
    failure.kind = QStringLiteral("badCertificate");
    co_return failure;
  }
  if (deadline->expired()) {
    failure.kind = *deadline->expired();
    co_return failure;
  }
  if (size->exceeded()) {
    failure.cause =
        GenericError{QStringLiteral("the answer is larger than %1 bytes").arg(maxAnswerBytes)};
    co_return failure;
  }
  if (!statusAttribute.isValid()) {
    failure.kind = failureKind(reply->error());
    co_return failure;
  }
  const int status = statusAttribute.toInt();
  if (stream)
    if (std::optional<TransportFailure> stopped = streamFailure(*stream)) co_return *stopped;
  // An answer cut off while its body arrived is no answer.
  if (reply->error() != QNetworkReply::NoError && status >= 200 && status < 300) {
    failure.kind = failureKind(reply->error());
    co_return failure;
  }
  if (stream && status >= 200 && status < 300) {
    if (stream->finish()) co_return TransportAnswer{status, {}, reply->rawHeaderPairs()};
    if (stream->raised()) std::rethrow_exception(stream->raised());
    co_return streamFailure(*stream).value_or(failure);
  }
  const QByteArray bytes = reply->readAll();
  if (status >= 200 && status < 300)
    co_return TransportAnswer{status, bytes, reply->rawHeaderPairs()};
  failure.response = TransportFailure::Response{status, TransportFailure::decodeBody(bytes)};
  co_return failure;
}
