#pragma once

#include "auth_module.h"
#include "route_table.h"
#include "server_module.h"
#include "tenant_store.h"

// The signed-in user's own account: two-factor set-up and removal, deleting the account, and
// the owner scheduling or cancelling the deletion of the whole company.
class AccountModule : public ServerModule {
 public:
  static constexpr int kDeletionDays = 30;
  static constexpr int kSecretBytes = 20;  // 160 bits, as RFC 4226 recommends

  AccountModule(TenantStore &store, AuthModule &auth) : m_store(store), m_auth(auth) {}
  void addRoutes(RouteTable &routes) override;

 private:
  HttpReply setupTotp(const RouteContext &context);
  HttpReply enableTotp(const RouteContext &context);
  HttpReply disableTotp(const RouteContext &context);
  HttpReply deleteAccount(const RouteContext &context);
  HttpReply deleteCompany(const RouteContext &context);
  HttpReply restoreCompany(const RouteContext &context);

  // The caller's account; none (and the refusal) when it is gone.
  User *caller(const RouteContext &context, std::optional<HttpReply> *refusal);
  // The user's company when the user owns it; none (and the refusal) otherwise.
  Tenant *ownedCompany(const User &user, const QString &refusalText,
                       std::optional<HttpReply> *refusal);
  // The refusal for a wrong current password, or for a missing or wrong code while two-factor
  // is on; none when both hold.
  std::optional<HttpReply> checkCredentials(User &user, const RouteContext &context);

  TenantStore &m_store;
  AuthModule &m_auth;
};
