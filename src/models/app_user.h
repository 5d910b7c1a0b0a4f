/*
 * Describes who is signed in: identity, role, tenant, branches and permissions. fromJson() settles
 * the permission set once, from the user's own list or the role's preset, and hasPermission() then
 * answers from it together with the role.
 */
#pragma once

#include "date_time.h"
#include "json.h"
#include "ordered_set.h"
#include "permission.h"
#include "role.h"
#include "tenant_info.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// The signed-in user.
class AppUser {
 public:
  struct Fields {
    QString id;
    QString email;
    QString name;
    // A default-made user is a waiter with an empty set, so hasPermission() answers from the
    // waiter preset.
    Role role = Role::waiter;
    TenantInfo tenant;
    QList<QString> branchIds;
    DateTime passwordExpiresAt;
    OrderedSet<Permission> permissions;
  };

  static constexpr std::string_view recordName = "AppUser";
  // Must list each member of Fields, since generic code sees only what is named here.
  static constexpr auto recordFields() {
    return std::tuple{field("id", &Fields::id),
                      field("email", &Fields::email),
                      field("name", &Fields::name),
                      field("role", &Fields::role),
                      field("tenant", &Fields::tenant),
                      field("branchIds", &Fields::branchIds),
                      field("passwordExpiresAt", &Fields::passwordExpiresAt),
                      field("permissions", &Fields::permissions)};
  }

  AppUser() = default;
  explicit AppUser(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid AppUser.
  static AppUser fromJson(const Json &json);

  const QString &id() const { return m_fields.id; }
  const QString &email() const { return m_fields.email; }
  const QString &name() const { return m_fields.name; }
  Role role() const { return m_fields.role; }
  const TenantInfo &tenant() const { return m_fields.tenant; }
  const QList<QString> &branchIds() const { return m_fields.branchIds; }
  const DateTime &passwordExpiresAt() const { return m_fields.passwordExpiresAt; }
  // The stored set alone does not tell what the user may do, because it leaves out the owner rule
  // and the fallback for an empty set. Checks should go through hasPermission().
  const OrderedSet<Permission> &permissions() const { return m_fields.permissions; }

  // An owner may do everything; others by their own set, or by their role's preset when
  // their set is empty.
  bool hasPermission(Permission permission) const;

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
