/*
 * Answers permission questions from one fixed list of keys, which serves both as the source of the
 * role presets and as the test for whether a user's own list names a known key.
 */
#include "permission_check.h"

namespace {
const QStringList kAll = {QStringLiteral("floor"),        QStringLiteral("bills.close"),
                          QStringLiteral("items.cancel"), QStringLiteral("bills.discount"),
                          QStringLiteral("bills.comp"),   QStringLiteral("bills.writeoff"),
                          QStringLiteral("bills.reopen"), QStringLiteral("history"),
                          QStringLiteral("menu.manage"),  QStringLiteral("tables.manage"),
                          QStringLiteral("staff.manage"), QStringLiteral("reports"),
                          QStringLiteral("audit"),        QStringLiteral("reviews"),
                          QStringLiteral("kitchen"),      QStringLiteral("settings.payments")};
}  // namespace

const QStringList &permission_check::allPermissions() {
  return kAll;
}

QStringList permission_check::rolePreset(const QString &role) {
  if (role == QLatin1String("owner")) return kAll;
  if (role == QLatin1String("manager")) {
    // Managers get the full list less three keys, so a key added to kAll is theirs too unless it
    // is removed here.
    QStringList preset = kAll;
    preset.removeAll(QStringLiteral("bills.writeoff"));
    preset.removeAll(QStringLiteral("bills.reopen"));
    preset.removeAll(QStringLiteral("settings.payments"));
    return preset;
  }
  if (role == QLatin1String("kitchen")) return {QStringLiteral("kitchen")};
  if (role == QLatin1String("custom")) return {};
  return {QStringLiteral("floor")};  // waiter, and any role the server does not know
}

bool permission_check::allows(const User &user, const QString &permission) {
  if (user.role == QLatin1String("owner")) return true;
  if (user.permissions) {
    // An empty list, or one with unknown keys only, counts as no list: a waiter whose list is just
    // "foo" still gets "floor" from the preset.
    bool namesAny = false;
    for (const QString &key : *user.permissions) namesAny = namesAny || kAll.contains(key);
    if (namesAny) return user.permissions->contains(permission);
  }
  return rolePreset(user.role).contains(permission);
}
