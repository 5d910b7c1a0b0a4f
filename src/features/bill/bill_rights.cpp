/*
 * Combines the user's permissions with the company's rules into one set of flags; without a user
 * all stay false.
 */
#include "features/bill/bill_rights.h"

BillRights BillRights::of(const std::optional<AppUser> &user, const BillSettings &rules) {
  if (!user) return {};
  const auto may = [&](Permission permission) { return user->hasPermission(permission); };
  BillRights rights;
  rights.canCancel = may(Permission::itemsCancel);
  rights.canClose = may(Permission::billsClose);
  rights.canReopen = may(Permission::billsReopen);
  // Discounts, comps and write-offs need both the permission and the company's switch; the three
  // rights above need only the permission.
  rights.allowDiscount = may(Permission::billsDiscount) && rules.discountsEnabled();
  rights.allowComp = may(Permission::billsComp) && rules.compsEnabled();
  rights.mayWriteoff = may(Permission::billsWriteoff) && rules.writeoffsEnabled();
  return rights;
}
