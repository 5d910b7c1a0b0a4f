#include "staff_module.h"

void StaffModule::addRoutes(RouteTable &routes) {
  routes.add("GET", QStringLiteral("/staff"), RouteTable::Access::SignedIn,
             [this](const RouteContext &c) { return list(c); });
}

Json StaffModule::staffJson(const User &user) {
  Json branchIds = Json::array();
  for (const QString &id : user.branchIds) branchIds.push_back(id.toStdString());
  Json permissions = Json::array();
  for (const QString &key : user.permissions.value_or(QStringList()))
    permissions.push_back(key.toStdString());
  return {{"id", user.id.toStdString()},
          {"email", user.email.toStdString()},
          {"name", user.name.toStdString()},
          {"role", user.role.toStdString()},
          {"status", user.disabled ? "disabled" : "active"},
          {"branch_ids", branchIds},
          {"permissions", permissions},
          {"must_change_password", !user.passwordChange.isEmpty()},
          {"last_login_at", user.lastLoginAt.isValid()
                                ? Json(TenantStore::isoTime(user.lastLoginAt).toStdString())
                                : Json(nullptr)}};
}

HttpReply StaffModule::list(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  // The activity log names its actors from this list, so reading it needs either right.
  if (auto refusal = TableServiceAccess::require(
          caller, {QStringLiteral("staff.manage"), QStringLiteral("audit")}))
    return *refusal;
  Json items = Json::array();
  for (const User &user : caller.tenant->users) items.push_back(staffJson(user));
  return HttpReply::json({{"items", items}});
}
