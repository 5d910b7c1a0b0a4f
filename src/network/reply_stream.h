#pragma once

#include "core/api/download_target.h"

#include <QObject>

#include <exception>

class QNetworkReply;
class ReplySizeLimit;

// Writes a successful reply's body to a download target as it arrives, instead of letting
// the reply hold it. An answer that is not a success is left to the reply, as any other.
class ReplyStream : public QObject {
 public:
  ReplyStream(QNetworkReply *reply, DownloadTarget target, ReplySizeLimit &size);

  // Writes what is left once the reply has finished; false when it has stopped.
  bool finish();

  bool opened() const { return m_device != nullptr; }
  // The target refused the answer or stopped wanting it.
  bool stopped() const { return m_stopped; }
  // The device refused a write.
  bool writeFailed() const { return m_writeFailed; }
  // What the target raised, if it did.
  const std::exception_ptr &raised() const { return m_raised; }

 private:
  bool isSuccess() const;
  bool open();
  void drain();
  void stop();

  QNetworkReply *m_reply;
  DownloadTarget m_target;
  ReplySizeLimit &m_size;
  QIODevice *m_device = nullptr;
  bool m_stopped = false;
  bool m_writeFailed = false;
  std::exception_ptr m_raised;
};
