#pragma once

#include "core/api/download_target.h"
#include "core/api/form_part.h"
#include "core/api/net_request.h"
#include "core/api/transport_timeouts.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// What a connection must pass besides the platform's verification of its chain and host name.
struct ConnectionTrust {
  // Base64 SHA-256 digests of the keys allowed for `pinnedHost`; empty: no pin check.
  QSet<QString> pins;
  QString pinnedHost;
  // PEM certificates trusted as roots besides the system's (a test's own authority).
  QList<QByteArray> extraRootsPem;
};

// One request as the network module sends it.
struct NetExchange {
  NetRequest request;
  QByteArray verb = "GET";
  std::optional<QByteArray> body;
  // Posted as a multipart form instead of a body.
  std::optional<QList<FormPart>> form;
  // A successful answer's body goes here as it arrives instead of into the result.
  std::optional<DownloadTarget> target;
  TransportTimeouts limits;
  qint64 maxAnswerBytes = 0;
  // Only pictures follow a redirect (one that keeps the connection as safe): the API's would
  // carry the bearer token to wherever it points.
  bool followSafeRedirects = false;
  ConnectionTrust trust;
};

// How an exchange ended, before the client gives it a meaning. At most one of `raised`,
// `failureKind` and `refusal` is set; with none, `status` holds the server's answer.
struct NetResult {
  std::optional<int> status;
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;
  // No answer to read: "cancel", "badCertificate", "connectionTimeout", "sendTimeout",
  // "receiveTimeout", "connectionError" or "unknown".
  QString failureKind;
  // A step of the transport refused the answer (too large, a download that could not be
  // written): why.
  std::optional<QString> refusal;
  // What the download target raised.
  std::exception_ptr raised;
};

// A websocket as the network module opens it. Its events come straight from Qt's socket, in
// its order. Qt's socket is deleted with it, so it is not deleted inside one of its events
// (the channel deletes it later).
class NetSocket {
 public:
  struct Events {
    std::function<void()> connected;
    std::function<void(const QString &)> textReceived;
    std::function<void()> disconnected;
    std::function<void()> failed;
  };

  virtual ~NetSocket() = default;
  virtual void setEvents(Events events) = 0;
  virtual void open(const QUrl &url) = 0;
  virtual void close() = 0;
  virtual void abort() = 0;
  virtual bool isUnconnected() const = 0;
  virtual int closeCode() const = 0;
};

struct NetSocketOptions {
  qint64 maxMessageBytes = 0;
  qint64 maxFrameBytes = 0;
  // Checked once the connection is encrypted, before the upgrade request leaves.
  ConnectionTrust trust;
};

// Qt's network stack, reached through what the client asks of it. Made by the network module
// (see network_stack.h); requests still running when it is destroyed end with "cancel".
class NetworkAccess {
 public:
  virtual ~NetworkAccess() = default;
  // Ends inside the reply's own finish, not on a later turn of the event loop.
  virtual QCoro::Task<NetResult> exchange(NetExchange exchange) = 0;
  virtual std::unique_ptr<NetSocket> socket(NetSocketOptions options) = 0;
};

// The module's one entry: a new stack, the caller's to delete.
using MakeNetworkAccess = NetworkAccess *(*)();
inline constexpr char kMakeNetworkAccessName[] = "zelpoMakeNetworkAccess";
