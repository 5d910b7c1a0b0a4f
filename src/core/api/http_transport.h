#pragma once

#include "core/api/download_target.h"
#include "core/api/key_pinning.h"
#include "core/api/transport_failure.h"
#include "core/api/transport_timeouts.h"

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QSslCertificate>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <variant>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;

// A successful answer (status 200 to 299) with its raw body and headers. Qt joins the values
// of a repeated header with ", ", so a header appears here once.
struct TransportAnswer {
  int status = 0;
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;

  // The value of a header, any capitals; none when the answer has no such header.
  std::optional<QByteArray> header(QByteArrayView name) const;
};

using TransportOutcome = std::variant<TransportAnswer, TransportFailure>;

// One way of sending requests: fixed limits, no redirects, the platform's verification of the
// server's chain and the key pin check on every reply. It never throws for a failed request;
// the caller decides what a failure means.
class HttpTransport {
 public:
  // The largest answer body taken unless a request says otherwise; a larger one fails the
  // request (with a GenericError as its cause) as it arrives.
  static constexpr qint64 kMaxAnswerBytes = 16 * 1024 * 1024;

  // `extraRoots` are trusted besides the system's roots (a test's own authority).
  HttpTransport(QNetworkAccessManager &network, TransportTimeouts timeouts,
                const KeyPinning &pinning, QList<QSslCertificate> extraRoots = {});

  const TransportTimeouts &timeouts() const { return m_timeouts; }

  // `receiveTimeout` and `maxAnswerBytes` replace the transport's own limits for this one
  // request.
  QCoro::Task<TransportOutcome> send(
      QNetworkRequest request, QByteArray verb, std::optional<QByteArray> body,
      std::optional<std::chrono::milliseconds> receiveTimeout = std::nullopt,
      qint64 maxAnswerBytes = kMaxAnswerBytes);
  // A GET whose successful body goes to `target` as it arrives; the answer given back holds
  // its status and headers only. A failure after the target opened leaves what it wrote to
  // the target to discard. What the target raises is raised again here.
  QCoro::Task<TransportOutcome> download(QNetworkRequest request, DownloadTarget target,
                                         std::optional<std::chrono::milliseconds> receiveTimeout,
                                         qint64 maxAnswerBytes);
  // Posts a multipart form; the reply takes the form over.
  QCoro::Task<TransportOutcome> postForm(
      QNetworkRequest request, QHttpMultiPart *form,
      std::optional<std::chrono::milliseconds> receiveTimeout = std::nullopt);

 private:
  using ReplyStarter = std::function<QNetworkReply *(const QNetworkRequest &)>;
  QCoro::Task<TransportOutcome> run(QNetworkRequest request, ReplyStarter start,
                                    std::optional<std::chrono::milliseconds> receiveTimeout,
                                    qint64 maxAnswerBytes = kMaxAnswerBytes,
                                    std::optional<DownloadTarget> target = std::nullopt);

  QNetworkAccessManager &m_network;
  TransportTimeouts m_timeouts;
  const KeyPinning &m_pinning;
  QList<QSslCertificate> m_extraRoots;
};
