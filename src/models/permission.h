#pragma once

#include "json.h"
#include "model_enum.h"
#include "ordered_set.h"
#include "role.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The rights of the client, in their fixed order; lists and sets of them are built in it.
enum class Permission {
  floor,
  billsClose,
  itemsCancel,
  billsDiscount,
  billsComp,
  billsWriteoff,
  billsReopen,
  history,
  menuManage,
  tablesManage,
  staffManage,
  reports,
  audit,
  reviews,
  kitchen,
  settingsPayments,
};

template <>
struct EnumInfo<Permission> {
  static constexpr std::string_view name = "Permission";
  static constexpr std::array<std::string_view, 16> values{
      "floor",       "billsClose", "itemsCancel", "billsDiscount",   "billsComp",   "billsWriteoff",
      "billsReopen", "history",    "menuManage",  "tablesManage",    "staffManage", "reports",
      "audit",       "reviews",    "kitchen",     "settingsPayments"};
};

// The dotted key a permission travels under ("bills.close").
QString permissionWireKey(Permission permission);
std::optional<Permission> permissionFromWireKey(QStringView key);

// Every permission whose wire key occurs in the array, in permission order, each once;
// elements that are not texts or name no permission are dropped. A non-array gives none.
QList<Permission> permissionsFromKeys(const Json &keys);

// A role's preset, used when a user carries no permissions of its own.
OrderedSet<Permission> rolePermissions(Role role);
