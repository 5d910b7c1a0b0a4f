#pragma once

#include "core/realtime/realtime_event.h"
#include "core/realtime/realtime_status.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class ApiClient;
class ChannelSocket;
class StateScope;

// Pauses of the channel; tests shorten them.
struct RealtimeTiming {
  // Every wait is multiplied by this (a scaled clock for tests).
  double scale = 1.0;
  // The random part of a reconnection wait, 0 to 499 ms; tests fix it.
  std::function<int()> jitter;
  std::chrono::milliseconds handshakeTimeout{15000};
  // A connection that stays open this long counts as a success: the next failure waits 1 s
  // again. One that opens and soon fails (a server dropping every socket) keeps the pauses
  // growing.
  std::chrono::milliseconds healthyAfter{30000};
};

// The realtime channel: one websocket while a user is signed in, opened with a one-time
// ticket, reconnecting after failures with growing pauses. It only listens. Its signals are
// the events (realtimeEventsProvider) and the connection state (realtimeStatusProvider);
// neither remembers, so a listener sees only what comes after it connected.
class RealtimeClient : public QObject {
  Q_OBJECT
 public:
  explicit RealtimeClient(StateScope &scope);
  explicit RealtimeClient(ApiClient &api, RealtimeTiming timing = {});
  ~RealtimeClient() override;

  void start();
  // Completes once the socket is closed; publishes no status.
  QCoro::Task<> disconnect();
  bool active() const { return m_active; }
  // The last status published, none before the first; a page made later starts from it.
  std::optional<RealtimeStatus> status() const { return m_status; }

  void setOnAccessRevoked(std::function<void()> hook) { m_onAccessRevoked = std::move(hook); }

  // The wait before attempt n + 1 after n failures: min(2^n, 30) s plus the random part.
  static std::chrono::milliseconds backoff(int failures, int jitterMs);
  // The API base with "ws"/"wss", "/realtime/ws" appended and the ticket as its query.
  static QUrl realtimeUrl(const QUrl &apiBase, const QString &ticket);
  // Whether a socket to `url` must not be opened: plain ws to another machine, or any plain
  // ws in a build with pinned keys.
  static bool refusesSocketUrl(const QUrl &url, bool pinned);

 signals:
  void eventReceived(const RealtimeEvent &event);
  void statusChanged(RealtimeStatus status);
  // The nominal wait (before scaling) of every scheduled reconnection.
  void reconnectScheduled(std::chrono::milliseconds wait);

 private:
  QCoro::Task<> connectStep(quint64 generation);
  void openSocket(const QString &ticket, quint64 generation);
  void onSocketLost(ChannelSocket *socket, quint64 generation);
  void scheduleReconnect(std::optional<int> closeCode, quint64 generation);
  void handleMessage(const QString &message);
  void publish(RealtimeStatus status) {
    m_status = status;
    emit statusChanged(status);
  }

  ApiClient &m_api;
  RealtimeTiming m_timing;
  std::function<void()> m_onAccessRevoked;
  QPointer<ChannelSocket> m_socket;
  QTimer m_reconnectTimer;
  QTimer m_healthyTimer;
  int m_attempt = 0;
  bool m_active = false;
  std::optional<RealtimeStatus> m_status;
  quint64 m_generation = 0;
};
