#pragma once

#include "core/api/transport_timeouts.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class QNetworkReply;

// Qt has one inactivity timer per request; this splits it into the connect, send and
// receive limits, following the reply's progress signals, and aborts the reply when one
// runs out.
class ReplyDeadline : public QObject {
 public:
  ReplyDeadline(QNetworkReply *reply, TransportTimeouts timeouts);

  // "connectionTimeout", "sendTimeout" or "receiveTimeout" once a limit ran out.
  const std::optional<QString> &expired() const { return m_expired; }

 private:
  enum class Phase { Connecting, Sending, Receiving };

  void enter(Phase phase);
  void rearm();
  void onTimeout();

  QNetworkReply *m_reply;
  TransportTimeouts m_timeouts;
  Phase m_phase = Phase::Connecting;
  QTimer m_timer;
  std::optional<QString> m_expired;
};
