#pragma once

#include "table_service_access.h"

// Branches and the tables of a branch, each with the summary of its open bill.
class VenueModule : public ServerModule {
 public:
  explicit VenueModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;

 private:
  HttpReply listBranches(const RouteContext &context);
  HttpReply listTables(const RouteContext &context);
  HttpReply createTable(const RouteContext &context);

  TableServiceAccess &m_access;
};
