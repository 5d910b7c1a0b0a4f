/*
 * Runs one single-shot timer over the phases of a reply. Progress signals move the phase forward
 * or restart the timer, so the send and receive limits bound the silence between two signs of
 * progress, not the whole transfer. When the timer runs out, the phase decides which failure is
 * recorded, and the reply is aborted.
 */
#include "network/reply_deadline.h"

#include <QNetworkReply>

ReplyDeadline::ReplyDeadline(QNetworkReply *reply, TransportTimeouts timeouts)
    : QObject(reply), m_reply(reply), m_timeouts(timeouts) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &ReplyDeadline::onTimeout);
  connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
    if (sent <= 0) return;
    // Upload progress that comes once the reply is receiving changes nothing: the phase never goes
    // back.
    if (m_phase == Phase::Connecting)
      enter(Phase::Sending);
    else if (m_phase == Phase::Sending)
      rearm();
  });
  connect(reply, &QNetworkReply::requestSent, this, [this] { enter(Phase::Receiving); });
  const auto received = [this] {
    if (m_phase != Phase::Receiving)
      enter(Phase::Receiving);
    else
      rearm();
  };
  connect(reply, &QNetworkReply::metaDataChanged, this, received);
  connect(reply, &QNetworkReply::downloadProgress, this, received);
  connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
  rearm();
}

void ReplyDeadline::enter(Phase phase) {
  m_phase = phase;
  rearm();
}

void ReplyDeadline::rearm() {
  std::chrono::milliseconds limit{0};
  switch (m_phase) {
    case Phase::Connecting:
      limit = m_timeouts.connect;
      break;
    case Phase::Sending:
      limit = m_timeouts.send;
      break;
    case Phase::Receiving:
      limit = m_timeouts.receive;
      break;
  }
  // A limit of 0 means none; stopping also ends a timer still running from the phase before.
  if (limit.count() > 0)
    m_timer.start(limit);
  else
    m_timer.stop();
}

void ReplyDeadline::onTimeout() {
  if (m_reply->isFinished()) return;
  switch (m_phase) {
    case Phase::Connecting:
      m_expired = QStringLiteral("connectionTimeout");
      break;
    case Phase::Sending:
      m_expired = QStringLiteral("sendTimeout");
      break;
    case Phase::Receiving:
      m_expired = QStringLiteral("receiveTimeout");
      break;
  }
  // Comes last: abort() emits finished() at once, and whoever waits for that reads expired()
  // there.
  m_reply->abort();
}
