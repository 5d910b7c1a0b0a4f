/*
 * Hands out single-use tickets, turns them into websocket connections and pushes events over
 * those. A ticket leaves m_tickets when admit checks it in the handshake, waits in m_admitted, and
 * becomes a Connection in takePendingSockets; the Principal it was issued to travels along. An
 * open socket leaves m_connections through its disconnected handler, so the closing methods only
 * tell the sockets to end and leave the list to that handler.
 */
#include "realtime_hub.h"

#include "event_audience.h"

#include <QUrlQuery>
#include <QWebSocketServer>

#include <algorithm>

RealtimeHub::RealtimeHub(TenantStore &store, const SessionRegistry &sessions, QObject *parent)
    : QObject(parent), m_store(store), m_sessions(sessions) {}

// Text that matches no user is taken as an id, so sockets can still be found by the id of a user
// the store no longer has.
QString RealtimeHub::userIdOf(const QString &idOrEmail) const {
  const User *user = m_store.findUser(idOrEmail);
  return user ? user->id : idOrEmail;
}

RealtimeHub::~RealtimeHub() {
  for (Connection &connection : m_connections) {
    // The handler is cut off first: run by the deletion, it would erase from the list this loop is
    // walking.
    connection.socket->disconnect(this);
    delete connection.socket;
  }
}

void RealtimeHub::addRoutes(RouteTable &routes) {
  routes.add("POST", QStringLiteral("/realtime/ticket"), RouteTable::Access::SignedIn,
             [this](const RouteContext &c) { return issueTicket(c); });
}

void RealtimeHub::reset() {
  // Tickets and admissions go before the sockets, so a handshake still under way finds no
  // admission afterwards and its socket is aborted.
  m_tickets.clear();
  m_admitted.clear();
  dropAll();
}

void RealtimeHub::attach(QWebSocketServer &server) {
  connect(&server, &QWebSocketServer::newConnection, this,
          [this, server = &server] { takePendingSockets(server); });
}

HttpReply RealtimeHub::issueTicket(const RouteContext &context) {
  // Tickets nobody used are swept once there are a few, so fetching them grows nothing.
  if (m_tickets.size() >= kTicketSweep) {
    const auto now = SessionRegistry::Clock::now();
    // Expired tickets alone are removed, so the map can grow past 64 while they are all live.
    m_tickets.removeIf([&](const auto &ticket) { return now >= ticket.value().expiresAt; });
  }
  const QString ticket = QString::fromLatin1(SessionRegistry::randomToken());
  m_tickets.insert(ticket, {*context.principal, SessionRegistry::Clock::now() + m_ticketLifetime});
  return HttpReply::json({{"ticket", ticket.toStdString()}});
}

bool RealtimeHub::admit(const QString &ticket) {
  auto it = m_tickets.find(ticket);
  if (ticket.isEmpty() || it == m_tickets.end()) return false;
  // A copy, because erasing the entry ends what the iterator points to.
  const Ticket found = *it;
  m_tickets.erase(it);  // single use, also when it has expired
  if (SessionRegistry::Clock::now() >= found.expiresAt) return false;
  // A ticket dies with the sign-in it was issued to.
  if (!m_sessions.isLive(found.principal.sessionId)) return false;
  m_admitted.emplace_back(ticket, found.principal);
  return true;
}

void RealtimeHub::takePendingSockets(QWebSocketServer *server) {
  // Sockets may have queued up by the time the signal is handled, so the queue is emptied.
  while (server->hasPendingConnections()) {
    QWebSocket *socket = server->nextPendingConnection();
    // The handshake and the socket arrive separately; the ticket in the URL is what ties them
    // together.
    const QString ticket = QUrlQuery(socket->requestUrl()).queryItemValue(QStringLiteral("ticket"));
    auto admitted = std::find_if(m_admitted.begin(), m_admitted.end(),
                                 [&](const auto &entry) { return entry.first == ticket; });
    if (admitted == m_admitted.end()) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    const Principal principal = admitted->second;
    // The admission is used up, so a second socket with the same ticket is aborted above.
    m_admitted.erase(admitted);
    socket->setParent(this);
    m_connections.push_back({socket, principal});
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
      auto it = std::find_if(m_connections.begin(), m_connections.end(),
                             [socket](const Connection &c) { return c.socket == socket; });
      if (it == m_connections.end()) return;
      // Taken before the erase, which destroys the connection it belongs to; the signal still
      // needs it.
      const QString userId = it->principal.userId;
      m_connections.erase(it);
      socket->deleteLater();
      emit socketClosed(userId);
    });
    socket->sendTextMessage(QStringLiteral(R"({"type":"hello","branch_id":null,"data":{}})"));
    emit socketOpened(principal.userId);
  }
}

int RealtimeHub::emitEvent(const QString &tenant, const QString &type,
                           const std::optional<QString> &branchId, const Json &data) {
  // A slug is tried first; text that is no slug is used as the tenant id.
  const Tenant *bySlug = m_store.tenantBySlug(tenant);
  const QString tenantId = bySlug ? bySlug->id : tenant;
  Json frame = {{"type", type.toStdString()},
                {"branch_id", branchId ? Json(branchId->toStdString()) : Json(nullptr)},
                {"data", data.is_object() ? data : Json::object()}};
  const QString text = QString::fromStdString(frame.dump());
  int sent = 0;
  for (const Connection &connection : m_connections) {
    if (connection.principal.tenantId != tenantId) continue;
    // The user is read anew for each event, so a changed role or permission counts for sockets
    // already open, and a user gone from the store hears nothing.
    const User *user = m_store.user(tenantId, connection.principal.userId);
    if (!user || !event_audience::hears(*user, type, branchId)) continue;
    connection.socket->sendTextMessage(text);
    ++sent;
    ++m_eventsSent;
  }
  return sent;
}

template <class Which>
int RealtimeHub::closeWhere(Which which, int closeCode, const QString &reason) {
  int closed = 0;
  // Copies: closing can run the disconnected handler, which edits the list.
  const std::vector<Connection> connections = m_connections;
  for (const Connection &connection : connections) {
    if (!which(connection.principal)) continue;
    connection.socket->close(QWebSocketProtocol::CloseCode(closeCode), reason);
    ++closed;
  }
  return closed;
}

int RealtimeHub::closeUserSockets(const QString &user, int closeCode, const QString &reason) {
  const QString userId = userIdOf(user);
  return closeWhere([&](const Principal &p) { return p.userId == userId; }, closeCode, reason);
}

int RealtimeHub::closeSessionSockets(const QStringList &sessionIds, int closeCode,
                                     const QString &reason) {
  return closeWhere([&](const Principal &p) { return sessionIds.contains(p.sessionId); }, closeCode,
                    reason);
}

int RealtimeHub::dropAll() {
  // Aborting can run the disconnected handler too, so both the loop and the returned count use a
  // copy; the list itself may be empty by the end.
  const std::vector<Connection> connections = m_connections;
  for (const Connection &connection : connections) connection.socket->abort();
  return int(connections.size());
}

int RealtimeHub::socketCount() const {
  // A socket that is closing still counts until its disconnected signal has come.
  return int(m_connections.size());
}

int RealtimeHub::socketCountOf(const QString &user) const {
  const QString userId = userIdOf(user);
  return int(std::count_if(m_connections.begin(), m_connections.end(),
                           [&](const Connection &c) { return c.principal.userId == userId; }));
}
