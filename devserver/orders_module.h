#pragma once

#include "session_registry.h"
#include "table_service_access.h"

#include <QHash>

// Orders placed on a table, opening its bill when it has none. An order carries an
// idempotency key: a key seen before replays the order it placed ("replayed": true) and a key
// whose first request is still in flight answers 409 "request_in_progress". A key belongs to
// the user and the table it was first used with; anyone else using it learns nothing.
class OrdersModule : public ServerModule {
 public:
  OrdersModule(TableServiceAccess &access, SessionRegistry &sessions)
      : m_access(access), m_sessions(sessions) {}
  void addRoutes(RouteTable &routes) override;
  void reset() override { m_inFlight.clear(); }
  void requestArrived(const HttpRequest &request) override;
  void requestFinished(const HttpRequest &request) override;

  static constexpr int kMaxQuantity = 99;
  static constexpr int kMaxLines = 100;

 private:
  HttpReply placeOrder(const RouteContext &context);
  // "<tenant>\n<key>" of an order request, empty for any other request.
  QString flightKeyOf(const HttpRequest &request) const;

  TableServiceAccess &m_access;
  SessionRegistry &m_sessions;
  QHash<QString, int> m_inFlight;  // requests per key that have arrived and not yet finished
};
