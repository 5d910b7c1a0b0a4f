#pragma once

#include "auth_module.h"
#include "table_service_access.h"
#include "tenant_store.h"

#include <chrono>

// The company's staff accounts: listing, creation with a temporary password, changes, removal
// and password resets, under the access rules a real server keeps.
class StaffModule : public ServerModule {
 public:
  static constexpr int kMaxNameLength = 120;  // code points
  static constexpr int kMaxBranches = 50;
  static constexpr std::chrono::hours kTemporaryLifetime{72};

  StaffModule(TableServiceAccess &access, AuthModule &auth) : m_access(access), m_auth(auth) {}
  void addRoutes(RouteTable &routes) override;

  static Json staffJson(const User &user);
  // The roles a user may give: owners all but owner; holders of "staff.manage" waiter and
  // kitchen.
  static QStringList assignableRoles(const User &user);

 private:
  HttpReply list(const RouteContext &context);
  HttpReply create(const RouteContext &context);
  HttpReply update(const RouteContext &context);
  HttpReply remove(const RouteContext &context);
  HttpReply resetPassword(const RouteContext &context);
  // The member of the path when the caller may change it; else the refusal.
  std::optional<HttpReply> manageable(const RouteContext &context, Caller *caller, User **member);
  // Branch ids of a body when they are 1 to 50 known branches the caller reaches.
  static std::optional<QStringList> branchIds(const Caller &caller, const Json &value);
  static std::optional<QStringList> permissions(const Json &value);
  // A fresh temporary password for the member, and the credentials answer.
  static HttpReply credentials(User &member, int status);
  void announce(const Caller &caller, const QString &type, const QString &memberId);

  TableServiceAccess &m_access;
  AuthModule &m_auth;
};
