#include "network/reply_stream.h"

#include "core/api/transport_answer.h"
#include "network/reply_size_limit.h"

#include <QFileDevice>
#include <QNetworkReply>

namespace {
// What one read takes from the reply.
constexpr qint64 kChunkBytes = 256 * 1024;
// What the reply may hold while the target writes: Qt stops reading the socket beyond it.
constexpr qint64 kBufferBytes = 4 * kChunkBytes;
}  // namespace

ReplyStream::ReplyStream(QNetworkReply *reply, DownloadTarget target, ReplySizeLimit &size)
    : m_reply(reply), m_target(std::move(target)), m_size(size) {
  connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
    if (isSuccess()) open();
  });
  connect(reply, &QNetworkReply::readyRead, this, &ReplyStream::drain);
}

bool ReplyStream::finish() {
  if (!m_device && !open()) return false;
  drain();
  return !m_stopped && !m_writeFailed && !m_raised;
}

bool ReplyStream::isSuccess() const {
  const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  return status >= 200 && status < 300;
}

bool ReplyStream::open() {
  if (m_device) return true;
  // Refused by the size limit, stopped or failed already.
  if (m_stopped || m_raised || m_size.exceeded() || m_reply->error() != QNetworkReply::NoError)
    return false;
  const TransportAnswer head{m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                             {},
                             m_reply->rawHeaderPairs()};
  try {
    m_device = m_target.open(head);
  } catch (...) {
    m_raised = std::current_exception();
    m_reply->abort();
    return false;
  }
  if (!m_device) {
    stop();
    return false;
  }
  m_reply->setReadBufferSize(kBufferBytes);
  return true;
}

void ReplyStream::drain() {
  if (m_stopped || m_writeFailed || m_raised || m_size.exceeded()) return;
  if (!m_device && (!isSuccess() || !open())) return;
  if (m_target.wanted && !m_target.wanted()) {
    stop();
    return;
  }
  while (m_reply->bytesAvailable() > 0) {
    const QByteArray chunk = m_reply->read(kChunkBytes);
    if (chunk.isEmpty()) break;
    m_size.noteDrained(chunk.size());
    if (m_device->write(chunk) != chunk.size()) {
      m_writeFailed = true;
      m_reply->abort();
      return;
    }
  }
  // On disk as it comes, not in the device's buffer until the end.
  if (auto *file = qobject_cast<QFileDevice *>(m_device); file && !file->flush()) {
    m_writeFailed = true;
    m_reply->abort();
  }
}

void ReplyStream::stop() {
  m_stopped = true;
  m_reply->abort();
}
