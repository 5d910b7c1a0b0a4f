#include "features/bill/table_data_links.h"

#include "core/state/state_scope.h"
#include "features/floor/tables_family.h"
#include "features/floor/tables_notifier.h"
#include "features/menu/branch_products_family.h"

// The families are read when a link is used, not now: they may read the links themselves.
TableDataLinks::TableDataLinks(StateScope &scope)
    : refreshTables([&scope](const QString &branchId) {
        scope.read<TablesFamily>().tables(branchId)->refreshTables();
      }),
      invalidateBranchProducts([&scope](const QString &branchId) {
        scope.read<BranchProductsFamily>().invalidate(branchId);
      }) {}
