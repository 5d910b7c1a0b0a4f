#pragma once

#include "http_exchange.h"

#include <QAbstractHttpServer>

#include <functional>

class QTcpSocket;

// The socket side: turns each parsed request into an HttpRequest and hands it on. Answers are
// written by the receiver, possibly later (delays), so they never go through a responder.
class HttpFront : public QAbstractHttpServer {
  Q_OBJECT

 public:
  using RequestHandler = std::function<void(HttpRequest, QTcpSocket *)>;
  // Decides whether a websocket upgrade is taken; a refused one is answered by `refusal`.
  using UpgradeCheck = std::function<bool(const HttpRequest &)>;
  using UpgradeRefusal = std::function<HttpReply(const HttpRequest &)>;

  HttpFront(RequestHandler handler, UpgradeCheck upgradeCheck, UpgradeRefusal refusal,
            QObject *parent = nullptr);

 protected:
  bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
  void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

 private:
  RequestHandler m_handler;
  UpgradeCheck m_upgradeCheck;
  UpgradeRefusal m_refusal;
};
