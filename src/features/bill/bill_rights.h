#pragma once

#include "models/app_user.h"
#include "models/bill_settings.h"

#include <optional>

// What the signed-in user may do on a bill under the company's bill rules; nothing without
// a user.
struct BillRights {
  bool canCancel = false;
  bool canClose = false;
  bool canReopen = false;
  bool allowDiscount = false;
  bool allowComp = false;
  bool mayWriteoff = false;  // close short beyond the automatic write-off

  static BillRights of(const std::optional<AppUser> &user, const BillSettings &rules);
  bool operator==(const BillRights &) const = default;
};
