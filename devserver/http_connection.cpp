#include "http_connection.h"

#include <QMetaEnum>
#include <QTcpSocket>
#include <QUrl>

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
constexpr qint64 kMaxChunkLine = 1024;

struct Refusal {
  int status;
  QString code;
  QString message;
};

struct Head {
  HttpRequest request;
  bool http10 = false;
  bool keepAlive = true;
  bool upgrade = false;
  bool expectContinue = false;
  bool chunked = false;
  std::optional<qint64> length;
};

bool isTokenChar(char c) {
  static const QByteArray marks = QByteArrayLiteral("!#$%&'*+-.^_`|~");
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         marks.contains(c);
}

bool isToken(QByteArrayView text) {
  if (text.isEmpty()) return false;
  for (char c : text)
    if (!isTokenChar(c)) return false;
  return true;
}

bool hasControl(QByteArrayView text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7f) return true;
  }
  return false;
}

// The comma-separated tokens of every header of the name, lower-cased.
QList<QByteArray> tokensOf(const HttpRequest &request, const QByteArray &name) {
  QList<QByteArray> tokens;
  for (const auto &[key, value] : request.headers) {
    if (key != name) continue;
    for (const QByteArray &part : value.split(',')) {
      const QByteArray token = part.trimmed().toLower();
      if (!token.isEmpty()) tokens << token;
    }
  }
  return tokens;
}

// The request line and headers, up to the empty line.
std::variant<Head, Refusal> parseHead(const QByteArray &text) {
  const auto bad = [](const QString &message) {
    return Refusal{400, QStringLiteral("bad_request"), message};
  };
  QList<QByteArray> lines = text.split('\n');
  lines.removeLast();  // what follows the last line's LF
  for (QByteArray &line : lines) {
    if (!line.endsWith('\r')) return bad(QStringLiteral("Lines end with CR LF."));
    line.chop(1);
  }
  const QList<QByteArray> start = lines.takeFirst().split(' ');
  if (start.size() != 3 || !isToken(start[0]) || start[1].isEmpty())
    return bad(QStringLiteral("The request line is malformed."));
  const QByteArray &version = start[2];
  if (version != "HTTP/1.1" && version != "HTTP/1.0") {
    if (version.startsWith("HTTP/"))
      return Refusal{505, QStringLiteral("http_version_not_supported"),
                     QStringLiteral("HTTP/1.1 and HTTP/1.0 are spoken here.")};
    return bad(QStringLiteral("The request line is malformed."));
  }
  const QByteArray &target = start[1];
  const QUrl url = QUrl::fromEncoded(target, QUrl::StrictMode);
  if (!target.startsWith('/') || !url.isValid() || hasControl(target))
    return bad(QStringLiteral("The request target is not a path."));

  Head head;
  HttpRequest &request = head.request;
  request.method = start[0].toUpper();
  request.path = url.path(QUrl::FullyEncoded);
  request.query = QUrlQuery(url);
  for (const QByteArray &line : lines) {
    if (line.isEmpty()) continue;
    const qsizetype colon = line.indexOf(':');
    // A name must touch its colon; a line starting with white space is an obsolete fold.
    if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)))
      return bad(QStringLiteral("A header line is malformed."));
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (hasControl(value)) return bad(QStringLiteral("A header holds control characters."));
    request.headers.append({line.left(colon).toLower(), value});
  }

  const bool http11 = version == "HTTP/1.1";
  head.http10 = !http11;
  int hosts = 0;
  for (const auto &header : request.headers) hosts += header.first == "host";
  if (http11 ? hosts != 1 : hosts > 1) return bad(QStringLiteral("One \"Host\" header, please."));

  const QList<QByteArray> connection = tokensOf(request, "connection");
  head.keepAlive = http11 ? !connection.contains("close") : connection.contains("keep-alive");
  head.upgrade = tokensOf(request, "upgrade").contains("websocket");
  head.expectContinue = tokensOf(request, "expect").contains("100-continue");

  const QList<QByteArray> lengths = tokensOf(request, "content-length");
  const QList<QByteArray> codings = tokensOf(request, "transfer-encoding");
  bool lengthHeader = false;
  bool codingHeader = false;
  for (const auto &header : request.headers) {
    lengthHeader |= header.first == "content-length";
    codingHeader |= header.first == "transfer-encoding";
  }
  if (codingHeader) {
    // Both framings at once is how requests are smuggled past a proxy.
    if (lengthHeader || !http11)
      return bad(QStringLiteral("Transfer-Encoding goes without Content-Length, in HTTP/1.1."));
    if (codings != QList<QByteArray>{"chunked"})
      return Refusal{501, QStringLiteral("unsupported_transfer_encoding"),
                     QStringLiteral("Only the chunked transfer coding is understood.")};
    head.chunked = true;
  } else if (lengthHeader) {
    if (lengths.isEmpty()) return bad(QStringLiteral("Content-Length is not a length."));
    for (const QByteArray &length : lengths) {
      // Digits only: no sign, no space, no second opinion.
      const bool digits =
          length.size() <= 15 &&
          std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (!digits || length != lengths.front())
        return bad(QStringLiteral("Content-Length is not one length."));
    }
    head.length = lengths.front().toLongLong();
  }
  return head;
}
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
  auto parsed = parseHead(seen.left(end + 2));
  if (auto *refusal = std::get_if<Refusal>(&parsed)) {
    refuse(refusal->status, refusal->code, refusal->message);
    return false;
  }
  Head &head = std::get<Head>(parsed);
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
  m_chunkStep = ChunkStep::Size;
  m_trailerBytes = 0;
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
  const auto malformed = [this] {
    refuse(400, QStringLiteral("bad_request"), QStringLiteral("The chunked body is malformed."));
    return false;
  };
  for (;;) {
    switch (m_chunkStep) {
      case ChunkStep::Size: {
        if (!m_socket->canReadLine())
          return m_socket->bytesAvailable() > kMaxChunkLine ? malformed() : false;
        const QByteArray line = m_socket->readLine(kMaxChunkLine + 1);
        if (!line.endsWith("\r\n")) return malformed();
        const qsizetype extension = line.indexOf(';');
        const QByteArray size = (extension < 0 ? line : line.left(extension)).trimmed();
        bool ok = false;
        const qint64 length = size.size() <= 15 ? size.toLongLong(&ok, 16) : -1;
        if (!ok || length < 0 || size.startsWith('-') || size.startsWith('+')) return malformed();
        if (length == 0) {
          m_chunkStep = ChunkStep::Trailer;
          break;
        }
        if (m_request.body.size() + length > bodyLimit()) {
          refuse(413, QStringLiteral("payload_too_large"), QStringLiteral("The body is too large."),
                 {{"max_bytes", bodyLimit()}});
          return false;
        }
        m_remaining = length;
        m_chunkStep = ChunkStep::Data;
        break;
      }
      case ChunkStep::Data: {
        const QByteArray part = m_socket->read(std::min(m_remaining, m_socket->bytesAvailable()));
        m_request.body += part;
        m_remaining -= part.size();
        if (m_remaining > 0) return false;
        m_chunkStep = ChunkStep::DataEnd;
        break;
      }
      case ChunkStep::DataEnd: {
        if (m_socket->bytesAvailable() < 2) return false;
        if (m_socket->read(2) != "\r\n") return malformed();
        m_chunkStep = ChunkStep::Size;
        break;
      }
      case ChunkStep::Trailer: {
        // Trailer fields are read and dropped; the empty line ends the body.
        if (!m_socket->canReadLine())
          return m_socket->bytesAvailable() > kMaxChunkLine ? malformed() : false;
        const QByteArray line = m_socket->readLine(kMaxChunkLine + 1);
        m_trailerBytes += line.size();
        if (!line.endsWith("\r\n") || m_trailerBytes > m_limits.maxHeadBytes) return malformed();
        if (line == "\r\n") return true;
        break;
      }
    }
  }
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
