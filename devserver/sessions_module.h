#pragma once

#include "table_service_access.h"

// The bill of a table: reading it, discounts, comps, removing them, the service charge and
// cancelling lines. Every change answers the whole bill and tells the tenant's sockets.
class SessionsModule : public ServerModule {
 public:
  explicit SessionsModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;

 private:
  HttpReply sessionOfTable(const RouteContext &context);
  HttpReply sessionById(const RouteContext &context);
  HttpReply addDiscount(const RouteContext &context);
  HttpReply compItem(const RouteContext &context);
  HttpReply removeAdjustment(const RouteContext &context);
  HttpReply setServiceWaived(const RouteContext &context);
  HttpReply cancelItem(const RouteContext &context);

  // The bill as changed, after telling the sockets that the table's bill changed.
  HttpReply changed(const Caller &caller, const TableSession &session, const QString &eventType,
                    Json data = Json::object());

  TableServiceAccess &m_access;
};

// Refuses a change of a bill that is not open or whose branch the caller does not reach.
std::optional<HttpReply> requireOpenBill(const Caller &caller, const TableSession *session);
