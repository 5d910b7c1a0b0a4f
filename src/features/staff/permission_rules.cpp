/*
 * Holds the table of rights by group and the rules for which right needs which others.
 * normalizePermissions() and isImpliedPermission() both read permissionRequires(), so the
 * selection that gets reported and the rows that get locked follow one table.
 */
#include "features/staff/permission_rules.h"

#include <algorithm>

const QList<std::pair<QString, QList<Permission>>> &permissionGroups() {
  // Built once on first use and handed out by reference. The list order is the order on screen,
  // and each group name is also the end of its "perm_groups." text key.
  static const QList<std::pair<QString, QList<Permission>>> groups = {
      {QStringLiteral("service"),
       {Permission::floor, Permission::billsClose, Permission::itemsCancel,
        Permission::billsDiscount, Permission::billsComp, Permission::billsWriteoff,
        Permission::billsReopen, Permission::kitchen}},
      {QStringLiteral("manage"),
       {Permission::menuManage, Permission::tablesManage, Permission::staffManage,
        Permission::reviews, Permission::settingsPayments}},
      {QStringLiteral("insight"), {Permission::history, Permission::reports, Permission::audit}},
  };
  return groups;
}

QList<Permission> permissionRequires(Permission permission) {
  switch (permission) {
    case Permission::billsClose:
    case Permission::itemsCancel:
    case Permission::billsDiscount:
    case Permission::billsComp:
      return {Permission::floor};
    // Names floor as well, although billsClose already requires it: callers look one level deep
    // and do not follow chains.
    case Permission::billsWriteoff:
    case Permission::billsReopen:
      return {Permission::floor, Permission::billsClose};
    default:
      return {};
  }
}

QString permissionTextKey(Permission permission) {
  QString key = permissionWireKey(permission);
  key.replace(u'.', u'_');
  return key;
}

QList<Permission> normalizePermissions(const QList<Permission> &selection) {
  QList<Permission> all = selection;
  // One level is enough: the table names every requirement in full.
  for (Permission permission : selection) all.append(permissionRequires(permission));
  // Canonical order is the numeric order of the enum. Sorting must come before std::unique, which
  // drops only neighbouring duplicates.
  std::sort(all.begin(), all.end(),
            [](Permission a, Permission b) { return static_cast<int>(a) < static_cast<int>(b); });
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

bool isImpliedPermission(Permission permission, const QList<Permission> &selection) {
  return std::any_of(selection.begin(), selection.end(), [permission](Permission member) {
    return permissionRequires(member).contains(permission);
  });
}
