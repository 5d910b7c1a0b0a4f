/*
 * Loads the category list from CatalogRepository, first at construction, and invalidates it on
 * each realtime event that changesCatalog accepts; fetch passes the repository's task on
 * unchanged.
 */
#include "features/menu/menu_categories_notifier.h"

#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "features/menu/catalog_events.h"
#include "features/menu/catalog_repository.h"

MenuCategoriesNotifier::MenuCategoriesNotifier(StateScope &scope)
    : m_repository(scope.read<CatalogRepository>()) {
  connect(&scope.read<RealtimeClient>(), &RealtimeClient::eventReceived, this,
          [this](const RealtimeEvent &event) {
            if (changesCatalog(event)) invalidate();
          });
  reload();
}

QCoro::Task<Result<QList<Category>>> MenuCategoriesNotifier::fetch() {
  return m_repository.listCategories();
}
