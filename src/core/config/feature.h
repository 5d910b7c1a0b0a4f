#pragma once

#include <QString>

// The feature flags the client reads, each under a dotted key of "flags".
enum class Feature {
  floorOpenBill,
  kitchenTab,
  menuManagement,
  orderLeaveConfirm,
  reportsExport,
  reportsTab,
  reviews,
  splitPayment,
};

QString featureKey(Feature feature);
