#pragma once

#include <QObject>
#include <QPointer>

class QTcpSocket;

// A realtime peer gone wrong, for tests: it answers one websocket upgrade itself, then streams
// one text message of `messageBytes` in frames of at most `frameBytes`. The bytes are made as
// the caller takes them, so the server never holds more than a little of the message.
class RealtimeFlood : public QObject {
  Q_OBJECT

 public:
  RealtimeFlood(QTcpSocket *socket, qint64 messageBytes, qint64 frameBytes,
                QObject *parent = nullptr);
  ~RealtimeFlood() override;

  // Message bytes written to the socket so far.
  qint64 sent() const { return m_sent; }

 private:
  bool answerHandshake();
  void pump();

  QPointer<QTcpSocket> m_socket;
  qint64 m_messageBytes;
  qint64 m_frameBytes;
  qint64 m_sent = 0;
  qint64 m_frameLeft = 0;
};
