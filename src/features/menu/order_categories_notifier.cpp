#include "features/menu/order_categories_notifier.h"

#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "features/menu/catalog_events.h"
#include "features/menu/catalog_repository.h"

#include <algorithm>

OrderCategoriesNotifier::OrderCategoriesNotifier(StateScope &scope)
    : m_repository(scope.read<CatalogRepository>()) {
  connect(&scope.read<RealtimeClient>(), &RealtimeClient::eventReceived, this,
          [this](const RealtimeEvent &event) {
            if (changesCatalog(event)) invalidate();
          });
  reload();
}

namespace {

QCoro::Task<Result<QList<Category>>> activeOnly(QCoro::Task<Result<QList<Category>>> load) {
  Result<QList<Category>> result = co_await std::move(load);
  const QList<Category> *all = result.value();
  if (!all) co_return result;
  QList<Category> active;
  std::copy_if(all->begin(), all->end(), std::back_inserter(active),
               [](const Category &category) { return category.isActive(); });
  co_return Success<QList<Category>>{std::move(active)};
}

}  // namespace

QCoro::Task<Result<QList<Category>>> OrderCategoriesNotifier::fetch() {
  return activeOnly(m_repository.listCategories());
}
