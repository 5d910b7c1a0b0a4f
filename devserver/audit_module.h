#pragma once

#include "audit_trail.h"
#include "table_service_access.h"

// The activity log of a company: GET /audit-logs, newest first, paged by an instant.
class AuditModule : public ServerModule {
 public:
  static constexpr int kDefaultLimit = 50;
  static constexpr int kMaxLimit = 200;

  AuditModule(TableServiceAccess &access, TenantStore &tenants)
      : m_access(access), m_tenants(tenants) {}
  void addRoutes(RouteTable &routes) override;
  // Clears the trail and lays down each tenant's seeded "audit_logs".
  void reset() override;

 private:
  HttpReply list(const RouteContext &context);

  TableServiceAccess &m_access;
  TenantStore &m_tenants;
};
