#pragma once

#include <QObject>

class QNetworkReply;

// Bounds what one reply may bring: it is aborted once its announced length or the bytes that
// arrived pass `maxBytes`, before the rest is held in memory. Lives as long as the reply.
class ReplySizeLimit : public QObject {
 public:
  ReplySizeLimit(QNetworkReply *reply, qint64 maxBytes);

  bool exceeded() const { return m_exceeded; }

 private:
  void check(qint64 bytes);

  QNetworkReply *m_reply;
  qint64 m_maxBytes;
  bool m_exceeded = false;
};
