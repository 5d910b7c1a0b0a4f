/*
 * Maps each feature to the key under which the server sends its flag; the keys must match the
 * server's spelling exactly.
 */
#include "core/config/feature.h"

QString featureKey(Feature feature) {
  switch (feature) {
    case Feature::floorOpenBill:
      return QStringLiteral("floor.open_bill");
    case Feature::kitchenTab:
      return QStringLiteral("kitchen.tab");
    case Feature::menuManagement:
      return QStringLiteral("menu.management");
    case Feature::orderLeaveConfirm:
      return QStringLiteral("order.leave_confirm");
    case Feature::reportsExport:
      return QStringLiteral("reports.export");
    case Feature::reportsTab:
      return QStringLiteral("reports.tab");
    case Feature::reviews:
      return QStringLiteral("reviews");
    case Feature::splitPayment:
      return QStringLiteral("payments.split");
  }
  // Reached only by a value outside the enum; without a default case compilers can warn about an
  // unhandled feature.
  return {};
}
