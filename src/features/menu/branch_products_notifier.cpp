/*
 * Loads one branch's products through the repository and invalidates the list on each realtime
 * event that changes the catalogue, whichever branch it concerns.
 */
#include "features/menu/branch_products_notifier.h"

#include "core/realtime/realtime_client.h"
#include "features/menu/catalog_events.h"
#include "features/menu/catalog_repository.h"

BranchProductsNotifier::BranchProductsNotifier(QString branchId, CatalogRepository &repository,
                                               RealtimeClient &realtime)
    : m_branchId(std::move(branchId)), m_repository(repository) {
  // With this as the context object, the connection ends when the notifier is destroyed.
  connect(&realtime, &RealtimeClient::eventReceived, this, [this](const RealtimeEvent &event) {
    if (changesCatalog(event)) invalidate();
  });
  reload();
}

QCoro::Task<Result<QList<Product>>> BranchProductsNotifier::fetch() {
  return m_repository.listBranchProducts(m_branchId);
}
