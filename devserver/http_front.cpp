#include "http_front.h"

#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QTcpSocket>

namespace {
HttpRequest copyOf(const QHttpServerRequest &request) {
  HttpRequest copy;
  copy.method = QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(
                               int(request.method())))
                    .toUpper();
  copy.path = request.url().path(QUrl::FullyEncoded);
  copy.query = request.query();
  for (const auto &[name, value] : request.headers()) copy.headers.append({name.toLower(), value});
  copy.body = request.body();
  return copy;
}

bool isWebSocketUpgrade(const HttpRequest &request) {
  return request.header("upgrade").toLower() == "websocket";
}
}  // namespace

HttpFront::HttpFront(RequestHandler handler, UpgradeCheck upgradeCheck, UpgradeRefusal refusal,
                     QObject *parent)
    : QAbstractHttpServer(parent),
      m_handler(std::move(handler)),
      m_upgradeCheck(std::move(upgradeCheck)),
      m_refusal(std::move(refusal)) {}

bool HttpFront::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) {
  HttpRequest copy = copyOf(request);
  // Returning true for an upgrade hands the socket to the websocket handshake.
  if (isWebSocketUpgrade(copy)) return m_upgradeCheck(copy);
  m_handler(std::move(copy), socket);
  return true;
}

void HttpFront::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) {
  // Only refused upgrades get here; the server closes the connection after this answer.
  socket->write(m_refusal(copyOf(request)).serialise());
}
