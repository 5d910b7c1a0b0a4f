/*
 * Hands out a byte array front to back, once; m_read marks how far reading has come.
 */
#include "network/one_shot_body.h"

#include <algorithm>
#include <cstring>

OneShotBody::OneShotBody(QByteArray bytes, QObject *parent)
    : QIODevice(parent), m_bytes(std::move(bytes)) {
  open(QIODevice::ReadOnly);
}

qint64 OneShotBody::bytesAvailable() const {
  // The base adds what QIODevice has buffered: readData() already counted it as read, the reader
  // has not seen it.
  return m_bytes.size() - m_read + QIODevice::bytesAvailable();
}

qint64 OneShotBody::readData(char *data, qint64 maxSize) {
  const qint64 count = std::min(maxSize, qint64(m_bytes.size()) - m_read);
  if (count <= 0) return -1;  // the end, for a sequential device
  std::memcpy(data, m_bytes.constData() + m_read, size_t(count));
  m_read += count;
  return count;
}
