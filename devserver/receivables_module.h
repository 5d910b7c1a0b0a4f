#pragma once

#include "table_service_access.h"

// What was put on account when bills closed, per branch, and its collection in part or in full.
class ReceivablesModule : public ServerModule {
 public:
  explicit ReceivablesModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;

 private:
  HttpReply list(const RouteContext &context);
  HttpReply collect(const RouteContext &context);

  TableServiceAccess &m_access;
};
