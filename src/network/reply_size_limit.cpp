#include "network/reply_size_limit.h"

#include <QNetworkReply>

ReplySizeLimit::ReplySizeLimit(QNetworkReply *reply, qint64 maxBytes)
    : QObject(reply), m_reply(reply), m_maxBytes(maxBytes) {
  // Qt reads on a thread of its own and may take in far more before the limit is checked
  // here; a buffer of twice the limit holds it back, with room to pass the limit and be seen.
  reply->setReadBufferSize(2 * maxBytes);
  connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) check(length.toLongLong());
  });
  connect(reply, &QNetworkReply::downloadProgress, this,
          [this](qint64 received, qint64 total) { check(std::max(received, total)); });
  // Progress signals are spaced out by Qt; every arrival of data is not. What came is what the
  // reply holds and what a reader took out of it.
  connect(reply, &QNetworkReply::readyRead, this,
          [this] { check(m_drained + m_reply->bytesAvailable()); });
}

void ReplySizeLimit::noteDrained(qint64 bytes) {
  m_drained += bytes;
  check(m_drained + m_reply->bytesAvailable());
}

void ReplySizeLimit::check(qint64 bytes) {
  if (m_exceeded || bytes <= m_maxBytes || m_reply->isFinished()) return;
  m_exceeded = true;
  m_reply->abort();
}
