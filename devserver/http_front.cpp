#include "http_front.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

HttpFront::HttpFront(RequestHandler handler, UpgradeCheck upgradeCheck, UpgradeRefusal refusal,
                     HttpLimits limits, QObject *parent)
    : QObject(parent),
      m_handler(std::move(handler)),
      m_upgradeCheck(std::move(upgradeCheck)),
      m_refusal(std::move(refusal)),
      m_limits(limits),
      m_websockets(QStringLiteral("zelpo-devserver"), QWebSocketServer::NonSecureMode) {}

HttpFront::~HttpFront() {
  // Connections let go of their sockets before the listeners that own the sockets go: a
  // socket says "disconnected" from its own destructor, when it is no socket any more.
  const auto connections = findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly);
  for (HttpConnection *connection : connections) delete connection;
}

void HttpFront::bind(QTcpServer *listener) {
  listener->setParent(this);
  connect(listener, &QTcpServer::newConnection, this, [this, listener] { accept(listener); });
}

void HttpFront::accept(QTcpServer *listener) {
  while (QTcpSocket *socket = listener->nextPendingConnection()) {
    HttpConnection::Handlers handlers;
    handlers.request = m_handler;
    handlers.admitUpgrade = [this](const HttpRequest &request) -> std::optional<HttpReply> {
      if (m_upgradeCheck(request)) return std::nullopt;
      return m_refusal(request);
    };
    handlers.takeOver = [this](QTcpSocket *upgraded) {
      if (m_divert) {
        std::exchange(m_divert, {})(upgraded);
        return;
      }
      m_websockets.handleConnection(upgraded);
      // The handshake is already in the socket's buffer, so no further signal would come.
      emit upgraded->readyRead();
    };
    new HttpConnection(socket, m_limits, std::move(handlers), this);
  }
}

int HttpFront::connectionCount() const {
  return int(findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly).size());
}
