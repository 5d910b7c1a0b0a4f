#pragma once

#include "core/api/download_target.h"
#include "core/api/form_part.h"
#include "core/api/key_pinning.h"
#include "core/api/net_request.h"
#include "core/api/transport_answer.h"
#include "core/api/transport_failure.h"
#include "core/api/transport_timeouts.h"

#include <QByteArray>
#include <QList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>
#include <variant>

class NetworkStack;
struct NetExchange;

using TransportOutcome = std::variant<TransportAnswer, TransportFailure>;

// One way of sending requests: fixed limits, no redirects, the platform's verification of the
// server's chain and the key pin check on every reply. It never throws for a failed request;
// the caller decides what a failure means.
class HttpTransport {
 public:
  // The largest answer body taken unless a request says otherwise; a larger one fails the
  // request (with a GenericError as its cause) as it arrives.
  static constexpr qint64 kMaxAnswerBytes = 16 * 1024 * 1024;

  // `extraRootsPem` are trusted besides the system's roots (a test's own authority).
  HttpTransport(NetworkStack &network, TransportTimeouts timeouts, const KeyPinning &pinning,
                QList<QByteArray> extraRootsPem = {});

  const TransportTimeouts &timeouts() const { return m_timeouts; }

  // `receiveTimeout` and `maxAnswerBytes` replace the transport's own limits for this one
  // request.
  QCoro::Task<TransportOutcome> send(
      NetRequest request, QByteArray verb, std::optional<QByteArray> body,
      std::optional<std::chrono::milliseconds> receiveTimeout = std::nullopt,
      qint64 maxAnswerBytes = kMaxAnswerBytes);
  // A GET whose successful body goes to `target` as it arrives; the answer given back holds
  // its status and headers only. A failure after the target opened leaves what it wrote to
  // the target to discard. What the target raises is raised again here.
  QCoro::Task<TransportOutcome> download(NetRequest request, DownloadTarget target,
                                         std::optional<std::chrono::milliseconds> receiveTimeout,
                                         qint64 maxAnswerBytes);
  // Posts a multipart form of `parts`.
  QCoro::Task<TransportOutcome> postForm(
      NetRequest request, QList<FormPart> parts,
      std::optional<std::chrono::milliseconds> receiveTimeout = std::nullopt);

 private:
  QCoro::Task<TransportOutcome> run(NetExchange exchange,
                                    std::optional<std::chrono::milliseconds> receiveTimeout);

  NetworkStack &m_network;
  TransportTimeouts m_timeouts;
  const KeyPinning &m_pinning;
  QList<QByteArray> m_extraRootsPem;
};
