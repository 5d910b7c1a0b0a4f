#pragma once

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QTcpSocket>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>

using Json = nlohmann::ordered_json;

// One answer as read off a raw connection.
struct RawAnswer {
  int status = 0;
  QList<QPair<QByteArray, QByteArray>> headers;  // names lower-cased
  QByteArray body;
  Json json;  // null when the body is not JSON

  QByteArray header(const QByteArray &lowerName) const;
  std::string errorCode() const;
};

// A TCP connection for tests of the HTTP side: exact bytes out, answers read as they come, on
// the event loop that also runs the server. `from` picks the local address (127.0.0.2 is
// another caller on the same machine).
class RawConnection {
 public:
  explicit RawConnection(quint16 port, const QHostAddress &from = {});

  bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
  void send(const QByteArray &bytes);
  // The next whole answer; none when none came in time or the server closed first.
  std::optional<RawAnswer> next(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // The status of the next whole answer, its body not read as JSON (a load of many requests).
  std::optional<int> nextStatus(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Whether the server closes the connection in time.
  bool waitClosed(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  QTcpSocket &socket() { return m_socket; }
  // What has arrived and not yet been taken as an answer.
  const QByteArray &pending() const { return m_received; }

  // A request with "Host" and, for a body, "Content-Type: application/json" (unless `headers`
  // names a type) and "Content-Length".
  static QByteArray request(const QByteArray &method, const QByteArray &path,
                            const QByteArray &body = {}, const QByteArray &headers = {});

 private:
  std::optional<RawAnswer> take(bool readJson = true);
  std::optional<RawAnswer> await(std::chrono::milliseconds timeout, bool readJson);

  QTcpSocket m_socket;
  QByteArray m_received;
};
