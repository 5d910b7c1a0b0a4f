#pragma once

#include "table_service_access.h"

// The company's business settings that bills follow.
class BusinessSettingsModule : public ServerModule {
 public:
  explicit BusinessSettingsModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;

 private:
  TableServiceAccess &m_access;
};
