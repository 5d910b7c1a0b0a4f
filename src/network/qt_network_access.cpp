#include "network/qt_network_access.h"

#include "core/api/key_pinning.h"
#include "core/api/transport_answer.h"
#include "network/one_shot_body.h"
#include "network/qt_net_socket.h"
#include "network/reply_deadline.h"
#include "network/reply_size_limit.h"
#include "network/reply_stream.h"
#include "network/trusted_roots.h"

#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>

#include <coroutine>
#include <functional>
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

NetResult failed(QString kind) {
  NetResult result;
  result.failureKind = std::move(kind);
  return result;
}

NetResult refused(QString reason) {
  NetResult result;
  result.refusal = std::move(reason);
  return result;
}

// What the download target raised, for the caller to raise again.
NetResult raisedBy(const ReplyStream &stream) {
  NetResult result;
  result.raised = stream.raised();
  return result;
}

// A download its target stopped: a write the file refused, or a caller that gave it up.
std::optional<NetResult> streamFailure(const ReplyStream &stream) {
  if (stream.writeFailed()) return refused(QStringLiteral("the download could not be written"));
  if (stream.stopped()) return failed(QStringLiteral("cancel"));
  return std::nullopt;
}

struct ReplyDeleter {
  void operator()(QNetworkReply *reply) const {
    if (reply) reply->deleteLater();
  }
};

QHttpMultiPart *multipartOf(const QList<FormPart> &parts) {
  auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  for (const FormPart &part : parts) {
    QHttpPart piece;
    for (const auto &[name, value] : part.headers) piece.setRawHeader(name, value);
    piece.setBody(part.body);
    form->append(piece);
  }
  return form;
}

QNetworkReply *startReply(QNetworkAccessManager &network, const QNetworkRequest &prepared,
                          const NetExchange &exchange) {
  if (exchange.target) return network.get(prepared);
  if (exchange.form) {
    QHttpMultiPart *form = multipartOf(*exchange.form);
    QNetworkReply *reply = network.post(prepared, form);
    form->setParent(reply);
    return reply;
  }
  if (isSafeMethod(exchange.verb))
    return exchange.body ? network.sendCustomRequest(prepared, exchange.verb, *exchange.body)
                         : network.sendCustomRequest(prepared, exchange.verb);
  // A write reaches the server once: a lost answer is the caller's to retry or not.
  QNetworkRequest once = prepared;
  const QByteArray bytes = exchange.body.value_or(QByteArray());
  once.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
  once.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
  auto *device = new OneShotBody(bytes);
  QNetworkReply *reply = network.sendCustomRequest(once, exchange.verb, device);
  device->setParent(reply);
  return reply;
}
}  // namespace

QtNetworkAccess::~QtNetworkAccess() {
  // Requests still waiting end now, with an error, rather than stay suspended for good.
  const QList<QNetworkReply *> pending = m_network.findChildren<QNetworkReply *>();
  for (QNetworkReply *reply : pending)
    if (!reply->isFinished()) reply->abort();
}

std::unique_ptr<NetSocket> QtNetworkAccess::socket(NetSocketOptions options) {
  return std::make_unique<QtNetSocket>(std::move(options));
}

QCoro::Task<NetResult> QtNetworkAccess::exchange(NetExchange exchange) {
  QNetworkRequest request(exchange.request.url);
  for (const auto &[name, value] : exchange.request.headers) request.setRawHeader(name, value);
  // A redirect would carry the bearer token to wherever the answer points.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       exchange.followSafeRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                    : QNetworkRequest::ManualRedirectPolicy);
  const QString host = exchange.request.url.host();
  if (!exchange.trust.extraRootsPem.isEmpty())
    request.setSslConfiguration(
        withExtraRoots(request.sslConfiguration(), exchange.trust.extraRootsPem));
  const KeyPinning pinning(exchange.trust.pins, exchange.trust.pinnedHost);

  std::unique_ptr<QNetworkReply, ReplyDeleter> reply(startReply(m_network, request, exchange));
  QPointer<QNetworkReply> guard(reply.get());
  auto *deadline = new ReplyDeadline(reply.get(), exchange.limits);
  auto *size = new ReplySizeLimit(reply.get(), exchange.maxAnswerBytes);
  // Ends with this request, so nothing is written to the target once the caller has its answer.
  std::optional<ReplyStream> stream;
  if (exchange.target) stream.emplace(reply.get(), std::move(*exchange.target), *size);

  bool pinRejected = false;
  if (pinning.enabled()) {
    // encrypted() comes for a new connection after the platform verified its chain, before
    // any byte of the request is sent; the leaf is checked again on every reply, so a reused
    // connection is judged too.
    const auto check = [&pinRejected, raw = reply.get(), host, &pinning] {
      if (pinRejected || raw->isFinished()) return;
      if (!pinning.peerPasses(host, raw->sslConfiguration().peerCertificate())) {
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
    co_return failed(QStringLiteral("cancel"));
  }

  if (pinning.enabled() && !pinRejected &&
      !pinning.peerPasses(host, reply->sslConfiguration().peerCertificate()))
    pinRejected = true;

  const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (stream && stream->raised()) co_return raisedBy(*stream);
  if (pinRejected) co_return failed(QStringLiteral("badCertificate"));
  if (deadline->expired()) co_return failed(*deadline->expired());
  if (size->exceeded())
    co_return refused(
        QStringLiteral("the answer is larger than %1 bytes").arg(exchange.maxAnswerBytes));
  if (!statusAttribute.isValid()) co_return failed(failureKind(reply->error()));
  const int status = statusAttribute.toInt();
  if (stream)
    if (std::optional<NetResult> stopped = streamFailure(*stream)) co_return *stopped;
  const bool success = status >= 200 && status < 300;
  // An answer cut off while its body arrived is no answer.
  if (reply->error() != QNetworkReply::NoError && success)
    co_return failed(failureKind(reply->error()));
  NetResult result;
  result.status = status;
  result.headers = reply->rawHeaderPairs();
  if (stream && success) {
    if (stream->finish()) co_return result;
    if (stream->raised()) co_return raisedBy(*stream);
    co_return streamFailure(*stream).value_or(failed(QStringLiteral("unknown")));
  }
  result.body = reply->readAll();
  co_return result;
}
