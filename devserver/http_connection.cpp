#include "http_connection.h"

#include "http_head.h"

#include <QMetaEnum>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>

namespace {
// How much of the caller's data the socket buffers; more waits in the kernel, so a caller that
// sends faster than the server reads is slowed down instead of filling memory.
constexpr qint64 kReadBuffer = 256 * 1024;
// Answers not yet taken by the caller; past this no further request is read.
constexpr qint64 kMaxUnsent = 1024 * 1024;
// After a refusal, how long the server keeps dropping what the caller still sends.
constexpr auto kLinger = std::chrono::seconds(1);
// How long a closing connection may take to hand over its last answer.
constexpr auto kCloseGrace = std::chrono::seconds(5);

}  // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, const HttpLimits &limits, Handlers handlers,
                               QObject *parent)
    : QObject(parent), m_socket(socket), m_limits(limits), m_handlers(std::move(handlers)) {
  m_socket->setReadBufferSize(kReadBuffer);
  connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::pump);
  connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::pump);
  connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::finish);
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &HttpConnection::timedOut);
  // A new connection must bring its first request as soon as a started one must arrive.
  m_timer.start(m_limits.requestTimeout);
  QMetaObject::invokeMethod(this, &HttpConnection::pump, Qt::QueuedConnection);
}

HttpConnection::~HttpConnection() {
  if (m_socket) {
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
  }
}

void HttpConnection::pump() {
  while (m_socket) {
    switch (m_state) {
      case State::Busy:
      case State::Closed:
        return;
      case State::Discarding:
        m_socket->skip(m_socket->bytesAvailable());
        return;
      case State::Waiting: {
        // Answers the caller has not taken yet hold back the next request.
        if (m_socket->bytesToWrite() > kMaxUnsent) return;
        // Empty lines before a request line are allowed.
        char next = 0;
        while (m_socket->peek(&next, 1) == 1 && (next == '\r' || next == '\n')) m_socket->skip(1);
        if (m_socket->bytesAvailable() == 0) return;
        m_state = State::Head;
        m_timer.start(m_limits.requestTimeout);
        break;
      }
      case State::Head:
        if (!readHead()) return;
        break;
      case State::Body:
        if (!readBody()) return;
        deliver();
        return;
    }
  }
}

bool HttpConnection::readHead() {
  const QByteArray seen = m_socket->peek(m_limits.maxHeadBytes);
  const qsizetype end = seen.indexOf("\r\n\r\n");
  if (end < 0) {
    if (seen.size() >= m_limits.maxHeadBytes)
      refuse(431, QStringLiteral("headers_too_large"),
             QStringLiteral("The request line and headers are too large."),
             {{"max_bytes", m_limits.maxHeadBytes}});
    return false;
  }
  auto parsed = parseHttpHead(seen.left(end + 2));
  if (auto *refusal = std::get_if<HttpRefusal>(&parsed)) {
    refuse(refusal->status, refusal->code, refusal->message);
    return false;
  }
  HttpHead &head = std::get<HttpHead>(parsed);
  head.request.peer = m_socket->peerAddress().toString();
  if (head.upgrade) {
    m_timer.stop();
    m_state = State::Busy;
    const std::optional<HttpReply> refusal = m_handlers.admitUpgrade(head.request);
    if (!m_socket) return false;
    if (!refusal) {
      // The websocket side reads the handshake itself, so nothing of it is taken here.
      QTcpSocket *socket = m_socket;
      socket->disconnect(this);
      socket->setReadBufferSize(0);
      m_socket.clear();
      m_handlers.takeOver(socket);
      deleteLater();
      return false;
    }
    m_socket->skip(end + 4);
    m_keepAlive = false;
    m_headOnly = false;
    answer(*refusal);
    return false;
  }
  m_socket->skip(end + 4);
  m_request = std::move(head.request);
  m_keepAlive = head.keepAlive;
  m_http10 = head.http10;
  m_headOnly = m_request.method == "HEAD";
  m_framing = head.chunked ? Framing::Chunked : head.length ? Framing::Length : Framing::None;
  m_remaining = head.length.value_or(0);
  m_chunks = ChunkedBodyReader(bodyLimit(), m_limits.maxHeadBytes);
  if (m_remaining > bodyLimit()) {
    refuse(413, QStringLiteral("payload_too_large"), QStringLiteral("The body is too large."),
           {{"max_bytes", bodyLimit()}});
    return false;
  }
  m_request.body.reserve(m_remaining);
  if (head.expectContinue && m_framing != Framing::None)
    m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
  m_state = State::Body;
  return true;
}

qint64 HttpConnection::bodyLimit() const {
  return m_request.method == "POST" && m_request.path == m_limits.uploadPath
             ? m_limits.maxUploadBytes
             : m_limits.maxBodyBytes;
}

bool HttpConnection::readBody() {
  switch (m_framing) {
    case Framing::None:
      return true;
    case Framing::Length: {
      const QByteArray part = m_socket->read(std::min(m_remaining, m_socket->bytesAvailable()));
      m_request.body += part;
      m_remaining -= part.size();
      return m_remaining == 0;
    }
    case Framing::Chunked:
      return readChunked();
  }
  return false;
}

bool HttpConnection::readChunked() {
  switch (m_chunks.read(*m_socket, m_request.body)) {
    case ChunkedBodyReader::Outcome::NeedMore:
      return false;
    case ChunkedBodyReader::Outcome::Done:
      return true;
    case ChunkedBodyReader::Outcome::Malformed:
      refuse(400, QStringLiteral("bad_request"), QStringLiteral("The chunked body is malformed."));
      return false;
    case ChunkedBodyReader::Outcome::TooLarge:
      refuse(413, QStringLiteral("payload_too_large"), QStringLiteral("The body is too large."),
             {{"max_bytes", bodyLimit()}});
      return false;
  }
  return false;
}

void HttpConnection::deliver() {
  m_state = State::Busy;
  m_timer.stop();
  HttpRequest request = std::move(m_request);
  m_request = HttpRequest();
  m_handlers.request(std::move(request), this);
}

void HttpConnection::answer(const HttpReply &reply) {
  if (!m_socket || m_state != State::Busy) return;
  const QByteArray connection = !m_keepAlive ? QByteArray("close")
                                : m_http10   ? QByteArray("keep-alive")
                                             : QByteArray();
  m_socket->write(reply.serialise(connection, !m_headOnly));
  if (!m_keepAlive) {
    closeSoon();
    return;
  }
  m_state = State::Waiting;
  m_timer.start(m_limits.idleTimeout);
  // A request that came right behind this one is read on the next turn of the loop.
  QMetaObject::invokeMethod(this, &HttpConnection::pump, Qt::QueuedConnection);
}

void HttpConnection::drop() {
  if (!m_socket || m_state != State::Busy) return;
  closeSoon();
}

void HttpConnection::answerCut(const HttpReply &reply, qsizetype bodyBytes,
                               std::chrono::milliseconds hold) {
  if (!m_socket || m_state != State::Busy) return;
  const QByteArray whole = reply.serialise("close");
  const qsizetype bodyStart = whole.indexOf("\r\n\r\n") + 4;
  m_socket->write(whole.left(bodyStart + std::clamp(bodyBytes, qsizetype(0), reply.body.size())));
  m_socket->flush();
  QTimer::singleShot(hold, this, [this] {
    if (m_socket && m_state == State::Busy) closeSoon();
  });
}

void HttpConnection::refuse(int status, const QString &code, const QString &message,
                            const Json &details) {
  HttpReply reply = HttpReply::error(status, code, message, details);
  m_socket->write(reply.serialise("close"));
  m_state = State::Discarding;
  m_socket->skip(m_socket->bytesAvailable());
  m_timer.start(kLinger);
}

void HttpConnection::closeSoon() {
  m_state = State::Closed;
  m_socket->disconnectFromHost();
  // A caller that never reads would otherwise keep the socket open for ever.
  if (m_socket) m_timer.start(kCloseGrace);
}

void HttpConnection::timedOut() {
  if (!m_socket) return;
  // Whatever already arrived counts, also when the loop was too busy to read it in time.
  if (m_state == State::Waiting || m_state == State::Head || m_state == State::Body) {
    m_socket->waitForReadyRead(0);
    pump();
    if (!m_socket || m_timer.isActive()) return;
  }
  switch (m_state) {
    case State::Waiting:
      closeSoon();
      return;
    case State::Head:
    case State::Body:
      refuse(408, QStringLiteral("request_timeout"),
             QStringLiteral("The request did not arrive in time."));
      return;
    case State::Discarding:
      closeSoon();
      return;
    case State::Closed:
      m_socket->abort();
      return;
    case State::Busy:
      return;
  }
}

void HttpConnection::finish() {
  m_state = State::Closed;
  m_timer.stop();
  if (m_socket) {
    m_socket->disconnect(this);
    m_socket->deleteLater();
    m_socket.clear();
  }
  deleteLater();
}
