#pragma once

#include "table_service_access.h"

// The company's business settings that bills follow. Payments and bill rules change with
// "settings.payments" (or, for managers, when the owner delegated "payments"); the delegation
// itself is the owner's. Every change answers the whole settings and announces
// "settings.changed".
class BusinessSettingsModule : public ServerModule {
 public:
  explicit BusinessSettingsModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;

 private:
  HttpReply updatePayments(const RouteContext &context);
  HttpReply updateBills(const RouteContext &context);
  HttpReply updateDelegation(const RouteContext &context);
  std::optional<HttpReply> resolveEditor(const RouteContext &context, Caller *caller);
  HttpReply changed(const Caller &caller);

  TableServiceAccess &m_access;
};
