/*
 * Reads the signed-in user and answers permission checks.
 */
#include "app_user.h"

#include "json_reader.h"

AppUser AppUser::fromJson(const Json &json) {
  const JsonReader read(json, "AppUser");
  Fields fields{
      read.text("id"),
      read.text("email"),
      read.text("name"),
      parseRole(read.text("role")),
      read.record<TenantInfo>("tenant"),
      read.textList("branch_ids"),
      read.dateTime("password_expires_at"),
      {},
  };
  // An array, even one naming nothing known, is the user's own set; anything else means
  // the role's preset.
  const Json *permissions = read.find("permissions");
  if (permissions && permissions->is_array()) {
    for (Permission permission : permissionsFromKeys(*permissions)) {
      fields.permissions.insert(permission);
    }
  } else {
    fields.permissions = rolePermissions(fields.role);
  }
  return AppUser(std::move(fields));
}

bool AppUser::hasPermission(Permission permission) const {
  // Comes first, so an owner's own set cannot narrow what the owner may do.
  if (m_fields.role == Role::owner) return true;
  // "permissions": [] gives an empty set, so the preset below decides.
  if (!m_fields.permissions.isEmpty()) return m_fields.permissions.contains(permission);
  return rolePermissions(m_fields.role).contains(permission);
}
