#pragma once

#include "table_service_access.h"
#include "tenant_store.h"

// The company's staff accounts.
class StaffModule : public ServerModule {
 public:
  explicit StaffModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;

  static Json staffJson(const User &user);

 private:
  HttpReply list(const RouteContext &context);

  TableServiceAccess &m_access;
};
