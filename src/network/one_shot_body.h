#pragma once

#include <QByteArray>
#include <QIODevice>

// A request body that can be read once. Qt's HTTP channel sends a request again by itself
// when the connection closes before the answer, rewinding the body to do so; a write may
// have been applied by then, so this body refuses to rewind and the reply fails with
// ContentReSendError instead. What to do after such a failure is the caller's choice.
class OneShotBody : public QIODevice {
 public:
  explicit OneShotBody(QByteArray bytes, QObject *parent = nullptr);

  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;
  bool reset() override { return false; }

 protected:
  qint64 readData(char *data, qint64 maxSize) override;
  qint64 writeData(const char *, qint64) override { return -1; }

 private:
  QByteArray m_bytes;
  qint64 m_read = 0;
};
