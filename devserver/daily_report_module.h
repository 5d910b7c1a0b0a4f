#pragma once

#include "table_service_access.h"

// The figures of one day (today unless "date" is given) computed from the bills: of one branch
// with "branch_id", else of every branch the caller works at.
class DailyReportModule : public ServerModule {
 public:
  explicit DailyReportModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;

 private:
  HttpReply daily(const RouteContext &context);

  TableServiceAccess &m_access;
};
