#pragma once

#include "table_service_access.h"

// The tables of a branch, each with the summary of its open bill, and their administration
// ("tables.manage"): every write announces "table.updated" to the branch.
class VenueModule : public ServerModule {
 public:
  explicit VenueModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;

 private:
  HttpReply listTables(const RouteContext &context);
  HttpReply createTable(const RouteContext &context);
  HttpReply updateTable(const RouteContext &context);
  HttpReply deleteTable(const RouteContext &context);
  HttpReply rotateQr(const RouteContext &context);
  HttpReply reorderTables(const RouteContext &context);
  // The table of the path, when the caller may manage it; a refusal otherwise.
  std::optional<HttpReply> resolveTable(const RouteContext &context, Caller *caller,
                                        TableRecord **table);

  TableServiceAccess &m_access;
};
