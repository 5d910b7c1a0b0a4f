#include "features/menu/refresh_catalog.h"

#include "core/state/state_scope.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/menu/branch_products_family.h"
#include "features/menu/menu_admin_notifier.h"
#include "features/menu/menu_categories_notifier.h"
#include "features/menu/order_categories_notifier.h"

namespace {
QCoro::Task<> noCatalogReload() {
  co_return;
}
}  // namespace

CatalogReload refreshCatalog(StateScope &scope) {
  QCoro::Task<> categories = scope.read<MenuCategoriesNotifier>().reload();
  scope.read<MenuAdminNotifier>().invalidate();
  scope.read<OrderCategoriesNotifier>().invalidate();
  const std::optional<QString> branchId = scope.read<SelectedBranchNotifier>().value();
  if (!branchId) return {std::move(categories), noCatalogReload()};
  return {std::move(categories), scope.read<BranchProductsFamily>().products(*branchId)->reload()};
}
