/*
 * Does the server side of a websocket handshake by hand on a raw socket and then streams filler
 * text over it. The constructor answers the handshake and pumps once; after that each bytesWritten
 * signal calls pump to top up the socket's buffer. m_sent and m_frameLeft keep the position
 * between calls, so a frame can span several of them. The object deletes itself when the socket
 * disconnects.
 */
#include "realtime_flood.h"

#include <QCryptographicHash>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {
// Written ahead of the caller's reading at most, and per write.
constexpr qint64 kAhead = 256 * 1024;
constexpr qint64 kPiece = 64 * 1024;

// The header of an unmasked server frame: FIN, opcode and the payload length.
QByteArray frameHeader(bool first, bool last, qint64 length) {
  QByteArray header;
  // Opcode 1 (text) opens the message and 0 continues it; a message in one frame starts with 0x81.
  header.append(char((last ? 0x80 : 0x00) | (first ? 0x1 : 0x0)));
  if (length < 126) {
    header.append(char(length));
  } else if (length <= 0xffff) {
    // 126 announces a two-byte length, high byte first: 300 is sent as 126, 1, 44.
    header.append(char(126));
    header.append(char(length >> 8)).append(char(length & 0xff));
  } else {
    header.append(char(127));
    for (int shift = 56; shift >= 0; shift -= 8) header.append(char((length >> shift) & 0xff));
  }
  return header;
}
}  // namespace

// A frame size below 1 is raised to 1, since empty frames would never move m_sent forward.
RealtimeFlood::RealtimeFlood(QTcpSocket *socket, qint64 messageBytes, qint64 frameBytes,
                             QObject *parent)
    : QObject(parent),
      m_socket(socket),
      m_messageBytes(messageBytes),
      m_frameBytes(std::max<qint64>(frameBytes, 1)) {
  socket->setParent(this);
  connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
  // What the caller sends (its close frame) is read and dropped.
  connect(socket, &QTcpSocket::readyRead, this, [this] { m_socket->readAll(); });
  connect(socket, &QTcpSocket::bytesWritten, this, &RealtimeFlood::pump);
  if (!answerHandshake()) {
    socket->abort();
    QTimer::singleShot(0, this, &QObject::deleteLater);
    return;
  }
  pump();
}

RealtimeFlood::~RealtimeFlood() {
  if (m_socket) m_socket->abort();
}

bool RealtimeFlood::answerHandshake() {
  const QByteArray head = m_socket->readAll();
  QByteArray key;
  for (const QByteArray &line : head.split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).trimmed().toLower() == "sec-websocket-key")
      key = line.mid(colon + 1).trimmed();
  }
  if (key.isEmpty()) return false;
  const QByteArray accept = QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                                     QCryptographicHash::Sha1)
                                .toBase64();
  m_socket->write(
      "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
      "Connection: Upgrade\r\nSec-WebSocket-Accept: " +
      accept + "\r\n\r\n");
  return true;
}

void RealtimeFlood::pump() {
  // The limit is tested before a piece is added, so the buffer may pass 256 KiB by a header and up
  // to 64 KiB.
  while (m_socket && m_socket->state() == QAbstractSocket::ConnectedState &&
         m_socket->bytesToWrite() < kAhead && m_sent < m_messageBytes) {
    if (m_frameLeft == 0) {
      // With 150 bytes in frames of 100 the second frame takes the remaining 50 and carries FIN.
      m_frameLeft = std::min(m_frameBytes, m_messageBytes - m_sent);
      m_socket->write(
          frameHeader(m_sent == 0, m_sent + m_frameLeft == m_messageBytes, m_frameLeft));
    }
    const qint64 piece = std::min(m_frameLeft, kPiece);
    m_socket->write(QByteArray(piece, 'x'));
    m_frameLeft -= piece;
    m_sent += piece;
  }
}
