#pragma once

#include "core/api/result.h"
#include "features/staff/staff_credentials.h"
#include "models/json.h"
#include "models/permission.h"
#include "models/role.h"
#include "models/staff_member.h"

#include <QList>

#include <QCoro/QCoroTask>

#include <optional>

class ApiClient;
class StateScope;

// What a member's change sends; only the given fields travel.
struct StaffChange {
  std::optional<bool> active;
  std::optional<QList<QString>> branchIds;
  std::optional<QString> name;
  std::optional<QList<Permission>> permissions;
};

// The staff requests; screens never call the server for staff themselves.
class StaffRepository {
 public:
  explicit StaffRepository(StateScope &scope);
  explicit StaffRepository(ApiClient &api) : m_api(api) {}

  // The company's staff accounts in the server's order.
  QCoro::Task<Result<QList<StaffMember>>> list();
  // A new account and its temporary password.
  QCoro::Task<Result<StaffCredentials>> create(QList<QString> branchIds, QString email,
                                               QString name, QList<Permission> permissions,
                                               Role role);
  QCoro::Task<Result<StaffMember>> update(QString id, StaffChange change);
  QCoro::Task<Result<std::monostate>> remove(QString id);
  // A fresh temporary password; the member's sign-ins end.
  QCoro::Task<Result<StaffCredentials>> resetPassword(QString id);

  // The bodies, in the key order the server is sent. Permissions go only with a custom role.
  static Json createBody(const QList<QString> &branchIds, const QString &email, const QString &name,
                         const QList<Permission> &permissions, Role role);
  static Json updateBody(const StaffChange &change);

 private:
  ApiClient &m_api;
};
