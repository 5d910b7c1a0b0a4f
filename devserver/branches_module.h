#pragma once

#include "table_service_access.h"

// The company's branches: everyone lists those they work at; the owner adds, changes and
// deletes them.
class BranchesModule : public ServerModule {
 public:
  explicit BranchesModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;

 private:
  HttpReply listBranches(const RouteContext &context);
  HttpReply createBranch(const RouteContext &context);
  HttpReply updateBranch(const RouteContext &context);
  HttpReply deleteBranch(const RouteContext &context);
  // The caller, when the owner; a refusal otherwise.
  std::optional<HttpReply> resolveOwner(const RouteContext &context, Caller *caller);

  TableServiceAccess &m_access;
};
