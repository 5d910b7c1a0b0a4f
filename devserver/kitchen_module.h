#pragma once

#include "table_service_access.h"

// The kitchen board of a branch: each order with its lines not yet served, oldest first; lines
// move through queued, preparing, ready and served. An order whose every line is served leaves
// the board; a cancelled line stays on it until the kitchen marks it served.
class KitchenModule : public ServerModule {
 public:
  explicit KitchenModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;

  static const QStringList &prepStates();
  // Whether the line may go to the state `to`.
  static bool mayMove(const TableSession &session, const OrderLine &line, const QString &to);

 private:
  HttpReply board(const RouteContext &context);
  HttpReply markPrep(const RouteContext &context);

  TableServiceAccess &m_access;
};
