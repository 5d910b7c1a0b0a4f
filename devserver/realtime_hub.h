#pragma once

#include "route_table.h"
#include "server_module.h"
#include "session_registry.h"
#include "tenant_store.h"

#include <QObject>
#include <QPointer>
#include <QWebSocket>

#include <chrono>
#include <optional>
#include <vector>

class QWebSocketServer;

// Realtime tickets and the sockets opened with them; pushes events to a tenant's sockets.
class RealtimeHub : public QObject, public ServerModule {
  Q_OBJECT

 public:
  RealtimeHub(TenantStore &store, const SessionRegistry &sessions, QObject *parent = nullptr);
  ~RealtimeHub() override;

  void addRoutes(RouteTable &routes) override;
  void reset() override;

  // Takes over the upgraded sockets of the server.
  void attach(QWebSocketServer &server);
  // The handshake check: consumes a valid ticket, so the socket can be accepted.
  bool admit(const QString &ticket);

  // Sends {"type","branch_id","data"} to the tenant's (slug or id) sockets whose users may hear
  // it (event_audience); returns how many got it.
  int emitEvent(const QString &tenant, const QString &type,
                const std::optional<QString> &branchId = std::nullopt,
                const Json &data = Json::object());
  // Closes the sockets of one user (id or e-mail) with the close code; returns how many closed.
  int closeUserSockets(const QString &user, int closeCode, const QString &reason = {});
  // Closes the sockets opened in these sign-ins with the close code.
  int closeSessionSockets(const QStringList &sessionIds, int closeCode, const QString &reason = {});
  // Drops every socket without a close frame; returns how many were dropped.
  int dropAll();

  int socketCount() const;
  // Frames emitEvent has sent to any socket so far, so a test can wait until a client has
  // read them all.
  int eventsSent() const { return m_eventsSent; }
  int socketCountOf(const QString &user) const;
  void setTicketLifetime(std::chrono::milliseconds lifetime) { m_ticketLifetime = lifetime; }
  // Tickets handed out and not yet used or swept.
  qsizetype pendingTickets() const { return m_tickets.size(); }
  static constexpr qsizetype kTicketSweep = 64;

 signals:
  void socketOpened(const QString &userId);
  void socketClosed(const QString &userId);

 private:
  struct Ticket {
    Principal principal;
    SessionRegistry::Clock::time_point expiresAt;
  };
  struct Connection {
    QWebSocket *socket = nullptr;
    Principal principal;
  };

  HttpReply issueTicket(const RouteContext &context);
  QString userIdOf(const QString &idOrEmail) const;
  template <class Which>
  int closeWhere(Which which, int closeCode, const QString &reason);
  void takePendingSockets(QWebSocketServer *server);

  TenantStore &m_store;
  const SessionRegistry &m_sessions;
  std::chrono::milliseconds m_ticketLifetime = std::chrono::seconds(30);
  int m_eventsSent = 0;
  QHash<QString, Ticket> m_tickets;
  std::vector<std::pair<QString, Principal>> m_admitted;  // handshakes under way
  std::vector<Connection> m_connections;
};
