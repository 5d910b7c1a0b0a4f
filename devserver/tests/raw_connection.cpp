/*
 * Sends exact bytes over a TCP socket and cuts HTTP answers out of what comes back. Arriving data
 * is appended to one buffer; take() removes one whole answer from its front, and await() retries
 * it while the event loop runs. The waits must not block the thread, because the server works on
 * the same loop.
 */
#include "raw_connection.h"

#include "run_task.h"

using testing_support::waitUntil;

// The stored names are lower-cased, so a name with capitals never matches. A repeated header gives
// its first value.
QByteArray RawAnswer::header(const QByteArray &lowerName) const {
  for (const auto &[name, value] : headers)
    if (name == lowerName) return value;
  return {};
}

std::string RawAnswer::errorCode() const {
  // The object is const here, and indexing a const JSON object by a missing key is undefined, so
  // each level is checked first.
  if (!json.is_object() || !json.contains("error") || !json["error"].is_object()) return {};
  return json["error"].value("code", std::string());
}

RawConnection::RawConnection(quint16 port, const QHostAddress &from) {
  // Binding has to precede connecting, as it fixes the address the server sees.
  if (!from.isNull()) m_socket.bind(from);
  QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { m_received += m_socket.readAll(); });
  m_socket.connectToHost(QHostAddress::LocalHost, port);
  waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
}

void RawConnection::send(const QByteArray &bytes) {
  m_socket.write(bytes);
  m_socket.flush();
}

std::optional<RawAnswer> RawConnection::take(bool readJson) {
  const qsizetype end = m_received.indexOf("\r\n\r\n");
  // The buffer is left untouched, so later bytes can complete the head.
  if (end < 0) return std::nullopt;
  QList<QByteArray> lines = m_received.left(end).split('\n');
  RawAnswer answer;
  const QList<QByteArray> status = lines.takeFirst().trimmed().split(' ');
  // "HTTP/1.1 200 OK" splits into three words and the second gives 200.
  answer.status = status.size() > 1 ? status[1].toInt() : 0;
  // Stays 0 for an answer without Content-Length, such as a 204, which then ends at its blank
  // line.
  qsizetype length = 0;
  for (const QByteArray &line : lines) {
    const qsizetype colon = line.indexOf(':');
    answer.headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    if (answer.headers.back().first == "content-length")
      length = answer.headers.back().second.toLongLong();
  }
  // An interim answer carries no body and is not the answer.
  if (answer.status == 100) {
    // The 4 is the length of the "\r\n\r\n" after the head.
    m_received.remove(0, end + 4);
    return take(readJson);
  }
  // With a head of 100 bytes and a body of 20, nothing is taken before 124 bytes are there.
  if (m_received.size() < end + 4 + length) return std::nullopt;
  answer.body = m_received.mid(end + 4, length);
  // Whatever follows belongs to the next answer and stays in the buffer.
  m_received.remove(0, end + 4 + length);
  if (!readJson) return answer;
  // The last argument turns exceptions off; bad JSON comes back as a discarded value and is made
  // null.
  answer.json = Json::parse(answer.body.constBegin(), answer.body.constEnd(), nullptr, false);
  if (answer.json.is_discarded()) answer.json = nullptr;
  return answer;
}

std::optional<RawAnswer> RawConnection::await(std::chrono::milliseconds timeout, bool readJson) {
  std::optional<RawAnswer> answer;
  waitUntil(
      [&] {
        // A closed connection ends the wait early, since no more bytes can come.
        answer = take(readJson);
        return answer.has_value() || m_socket.state() == QAbstractSocket::UnconnectedState;
      },
      timeout);
  // One last look for an answer that was completed just as the wait ended.
  if (!answer) answer = take(readJson);
  return answer;
}

std::optional<RawAnswer> RawConnection::next(std::chrono::milliseconds timeout) {
  return await(timeout, true);
}

std::optional<int> RawConnection::nextStatus(std::chrono::milliseconds timeout) {
  const std::optional<RawAnswer> answer = await(timeout, false);
  return answer ? std::optional<int>(answer->status) : std::nullopt;
}

bool RawConnection::waitClosed(std::chrono::milliseconds timeout) {
  return waitUntil([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; },
                   timeout);
}

QByteArray RawConnection::request(const QByteArray &method, const QByteArray &path,
                                  const QByteArray &body, const QByteArray &headers) {
  // Extra headers are pasted in as they are, so each must end with its own "\r\n".
  QByteArray text = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers;
  if (!body.isEmpty()) {
    if (!headers.toLower().contains("content-type:")) text += "Content-Type: application/json\r\n";
    text += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  }
  return text + "\r\n" + body;
}
