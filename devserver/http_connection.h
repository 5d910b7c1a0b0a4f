#pragma once

#include "chunked_body.h"
#include "http_exchange.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class QTcpSocket;

// What one connection may cost the server, as a real server bounds it.
struct HttpLimits {
  // Larger bodies are refused with 413 before they are read.
  qint64 maxBodyBytes = 1024 * 1024;
  // Pictures posted to the store (paths under uploadPath) may be larger.
  qint64 maxUploadBytes = 3 * 1024 * 1024;
  QString uploadPath = QStringLiteral("/storage");
  // The request line and the headers together.
  qint64 maxHeadBytes = 32 * 1024;
  // A request whose first byte has come must arrive whole within this.
  std::chrono::milliseconds requestTimeout = std::chrono::seconds(5);
  // A kept-alive connection waits this long for its next request.
  std::chrono::milliseconds idleTimeout = std::chrono::seconds(30);
};

// One TCP connection of the HTTP side: reads one request at a time (HTTP/1.1 and 1.0, with
// Content-Length or chunked bodies), hands it on and reads the next only once it is answered.
// Malformed or oversized requests are refused here, before anything else sees them.
class HttpConnection : public QObject {
  Q_OBJECT

 public:
  struct Handlers {
    std::function<void(HttpRequest, HttpConnection *)> request;
    // Whether a websocket upgrade is taken: none, or the refusal to answer it with.
    std::function<std::optional<HttpReply>(const HttpRequest &)> admitUpgrade;
    // Takes the socket of an admitted upgrade over, with its handshake still unread.
    std::function<void(QTcpSocket *)> takeOver;
  };

  HttpConnection(QTcpSocket *socket, const HttpLimits &limits, Handlers handlers,
                 QObject *parent = nullptr);
  ~HttpConnection() override;

  // The answer to the request handed on; the connection then reads the next one or closes.
  void answer(const HttpReply &reply);
  // Closes without an answer.
  void drop();
  // Sends the answer's head and the first `bodyBytes` of its body, then closes after `hold`:
  // an answer cut off as it came.
  void answerCut(const HttpReply &reply, qsizetype bodyBytes, std::chrono::milliseconds hold);

 private:
  enum class State { Waiting, Head, Body, Busy, Discarding, Closed };
  enum class Framing { None, Length, Chunked };

  void pump();
  bool readHead();
  bool readBody();
  qint64 bodyLimit() const;
  bool readChunked();
  void deliver();
  void timedOut();
  // Answers with an error and closes, first reading (and dropping) what the caller still sends
  // so that the answer is not lost to a reset.
  void refuse(int status, const QString &code, const QString &message,
              const Json &details = Json::object());
  void closeSoon();
  void finish();

  QPointer<QTcpSocket> m_socket;
  HttpLimits m_limits;
  Handlers m_handlers;
  QTimer m_timer;
  State m_state = State::Waiting;
  HttpRequest m_request;
  bool m_keepAlive = true;
  bool m_http10 = false;
  bool m_headOnly = false;
  Framing m_framing = Framing::None;
  qint64 m_remaining = 0;
  ChunkedBodyReader m_chunks;
};
