#pragma once

#include "http_connection.h"

#include <QObject>
#include <QWebSocketServer>

#include <functional>

class QTcpServer;
class QTcpSocket;

// The socket side: accepts connections, reads their requests through HttpConnection and hands
// each on. Answers are written by the receiver, possibly later (delays). Admitted websocket
// upgrades go to websockets(), whose newConnection() tells of each new socket.
class HttpFront : public QObject {
  Q_OBJECT

 public:
  using RequestHandler = std::function<void(HttpRequest, HttpConnection *)>;
  // Decides whether a websocket upgrade is taken; a refused one is answered by `refusal`.
  using UpgradeCheck = std::function<bool(const HttpRequest &)>;
  using UpgradeRefusal = std::function<HttpReply(const HttpRequest &)>;

  HttpFront(RequestHandler handler, UpgradeCheck upgradeCheck, UpgradeRefusal refusal,
            HttpLimits limits, QObject *parent = nullptr);
  ~HttpFront() override;

  // Serves the connections of the listener, which the front takes over.
  void bind(QTcpServer *listener);
  QWebSocketServer &websockets() { return m_websockets; }
  int connectionCount() const;
  // Hands the socket of the next admitted upgrade, its handshake unread, to `takeOver`
  // instead of websockets(): a test's misbehaving peer.
  void divertNextUpgrade(std::function<void(QTcpSocket *)> takeOver) {
    m_divert = std::move(takeOver);
  }

 private:
  void accept(QTcpServer *listener);

  RequestHandler m_handler;
  UpgradeCheck m_upgradeCheck;
  UpgradeRefusal m_refusal;
  HttpLimits m_limits;
  QWebSocketServer m_websockets;
  std::function<void(QTcpSocket *)> m_divert;
};
