/*
 * Starts the reloads that follow a menu write and returns their tasks unawaited, so the caller
 * decides when to wait and what to do with a failure.
 */
#include "features/menu/refresh_catalog.h"

#include "core/state/state_scope.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/menu/branch_products_family.h"
#include "features/menu/menu_admin_notifier.h"
#include "features/menu/menu_categories_notifier.h"
#include "features/menu/order_categories_notifier.h"

namespace {
QCoro::Task<std::optional<AppError>> noCatalogReload() {
  co_return std::nullopt;
}
}  // namespace

CatalogReload refreshCatalog(StateScope &scope) {
  // The write is done: loads that left before it may predate it.
  QCoro::Task<std::optional<AppError>> categories = scope.read<MenuCategoriesNotifier>().refresh();
  scope.read<MenuAdminNotifier>().invalidate();
  scope.read<OrderCategoriesNotifier>();  // follows the full list
  const std::optional<QString> branchId = scope.read<SelectedBranchNotifier>().value();
  // Without a selected branch there is no product list to reload; a task that ends with no error
  // fills its place, so callers can await both alike.
  if (!branchId) return {std::move(categories), noCatalogReload()};
  return {std::move(categories), scope.read<BranchProductsFamily>().products(*branchId)->refresh()};
}
