/*
 * Translates permissions to and from their dotted wire keys and builds the preset of each role.
 * The key table is indexed by the enum's numeric value, and the loops walk those values upwards,
 * which keeps the resulting lists and sets in the enum's order. Unknown keys are passed over
 * rather than treated as errors.
 */
#include "permission.h"

#include <algorithm>
#include <array>

namespace {

// Entry i is the key of the Permission whose value is i, so a new permission must take the same
// place in the enum, in EnumInfo and here; billsClose has value 1 and maps to "bills.close".
constexpr std::array<std::string_view, 16> kWireKeys{
    "floor",       "bills.close",    "items.cancel", "bills.discount",
    "bills.comp",  "bills.writeoff", "bills.reopen", "history",
    "menu.manage", "tables.manage",  "staff.manage", "reports",
    "audit",       "reviews",        "kitchen",      "settings.payments"};

constexpr int kPermissionCount = int(kWireKeys.size());

OrderedSet<Permission> allBut(std::initializer_list<Permission> excluded) {
  OrderedSet<Permission> permissions;
  for (int i = 0; i < kPermissionCount; ++i) {
    const auto permission = static_cast<Permission>(i);
    if (std::find(excluded.begin(), excluded.end(), permission) == excluded.end()) {
      permissions.insert(permission);
    }
  }
  return permissions;
}

}  // namespace

QString permissionWireKey(Permission permission) {
  const std::string_view key = kWireKeys[std::size_t(permission)];
  return QString::fromLatin1(key.data(), qsizetype(key.size()));
}

std::optional<Permission> permissionFromWireKey(QStringView key) {
  for (int i = 0; i < kPermissionCount; ++i) {
    if (key == QLatin1StringView(kWireKeys[i].data(), qsizetype(kWireKeys[i].size()))) {
      return static_cast<Permission>(i);
    }
  }
  return std::nullopt;
}

QList<Permission> permissionsFromKeys(const Json &keys) {
  // Flagging first and listing afterwards removes both duplicates and the order of the input:
  // ["history", "floor", "floor"] gives floor, history.
  std::array<bool, kPermissionCount> present{};
  if (keys.is_array()) {
    for (const Json &key : keys) {
      if (!key.is_string()) continue;
      const std::string &text = key.get_ref<const std::string &>();
      for (int i = 0; i < kPermissionCount; ++i) {
        if (text == kWireKeys[i]) present[i] = true;
      }
    }
  }
  QList<Permission> permissions;
  for (int i = 0; i < kPermissionCount; ++i) {
    if (present[i]) permissions.append(static_cast<Permission>(i));
  }
  return permissions;
}

OrderedSet<Permission> rolePermissions(Role role) {
  switch (role) {
    case Role::owner:
      return allBut({});
    case Role::manager:
      // The preset is defined by exclusion, so a permission added to the enum and the key table
      // goes to managers unless it is listed here.
      return allBut(
          {Permission::billsWriteoff, Permission::billsReopen, Permission::settingsPayments});
    case Role::waiter:
      return {Permission::floor};
    case Role::kitchen:
      return {Permission::kitchen};
    case Role::custom:
      break;
  }
  return {};
}
