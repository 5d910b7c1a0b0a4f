#include "event_audience.h"

#include "permission_check.h"

namespace {
// The rights of the screens that listen to an event; a type not named here (the catalogue,
// the settings, the configuration) is for everyone.
QStringList rightsFor(const QString &type) {
  static const QStringList tableService = {
      QStringLiteral("floor"),   QStringLiteral("kitchen"), QStringLiteral("bills.close"),
      QStringLiteral("history"), QStringLiteral("reports"), QStringLiteral("tables.manage")};
  if (type.startsWith(QLatin1String("order.")) || type.startsWith(QLatin1String("order_item.")) ||
      type.startsWith(QLatin1String("session.")) || type == QLatin1String("table.updated"))
    return tableService;
  if (type.startsWith(QLatin1String("review."))) return {QStringLiteral("reviews")};
  if (type.startsWith(QLatin1String("staff.")))
    return {QStringLiteral("staff.manage"), QStringLiteral("audit")};
  return {};
}
}  // namespace

bool event_audience::hears(const User &user, const QString &type,
                           const std::optional<QString> &branchId) {
  const bool owner = user.role == QLatin1String("owner");
  if (branchId && !owner && !user.branchIds.contains(*branchId)) return false;
  const QStringList rights = rightsFor(type);
  if (rights.isEmpty()) return true;
  for (const QString &right : rights)
    if (permission_check::allows(user, right)) return true;
  return false;
}
