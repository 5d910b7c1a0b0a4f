#pragma once

#include <QObject>

class QNetworkReply;

// Bounds what one reply may bring: it is aborted once its announced length or the bytes that
// arrived pass `maxBytes`, before the rest is held in memory. Lives as long as the reply.
class ReplySizeLimit : public QObject {
 public:
  ReplySizeLimit(QNetworkReply *reply, qint64 maxBytes);

  bool exceeded() const { return m_exceeded; }
  // Counts bytes a reader took out of the reply as they came (a download written to a file).
  void noteDrained(qint64 bytes);

 private:
  void check(qint64 bytes);

  QNetworkReply *m_reply;
  qint64 m_maxBytes;
  qint64 m_drained = 0;
  bool m_exceeded = false;
};
