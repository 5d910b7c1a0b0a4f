#pragma once

#include "table_service_access.h"

// Closing a bill with its payments (see closing_rules.h) and reopening a closed one: its
// payments are reversed by payments of the opposite amount, its write-off, tip and open
// receivables are undone.
class ClosingModule : public ServerModule {
 public:
  explicit ClosingModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;

 private:
  HttpReply close(const RouteContext &context);
  HttpReply reopen(const RouteContext &context);

  TableServiceAccess &m_access;
};
