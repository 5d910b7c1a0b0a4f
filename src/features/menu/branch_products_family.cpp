/*
 * Supplies the factory that makes the product notifier for a branch id; the repository and the
 * realtime client are captured by reference and must outlive the family.
 */
#include "features/menu/branch_products_family.h"

#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "features/menu/catalog_repository.h"

BranchProductsFamily::BranchProductsFamily(StateScope &scope)
    : m_family(FamilyLifetime::Kept,
               [&repository = scope.read<CatalogRepository>(),
                &realtime = scope.read<RealtimeClient>()](const QString &branchId) {
                 return std::make_unique<BranchProductsNotifier>(branchId, repository, realtime);
               }) {}
