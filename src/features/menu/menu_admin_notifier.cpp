/*
 * Loads categories and products as one MenuAdminData, first at construction, and invalidates it on
 * a "catalog.changed" realtime event. fetch starts both repository calls and hands their tasks to
 * bothLists, which joins them into a single Result.
 */
#include "features/menu/menu_admin_notifier.h"

#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "features/menu/menu_admin_repository.h"

MenuAdminNotifier::MenuAdminNotifier(StateScope &scope)
    : m_repository(scope.read<MenuAdminRepository>()) {
  // Availability is a branch's matter; the record holds none of it.
  connect(&scope.read<RealtimeClient>(), &RealtimeClient::eventReceived, this,
          [this](const RealtimeEvent &event) {
            if (event.type == u"catalog.changed") invalidate();
          });
  reload();
}

namespace {

QCoro::Task<Result<MenuAdminData>> bothLists(QCoro::Task<Result<QList<MenuCategory>>> categories,
                                             QCoro::Task<Result<QList<MenuProduct>>> products) {
  // Both requests are on their way before either is awaited.
  const Result<QList<MenuCategory>> categoryList = co_await std::move(categories);
  const Result<QList<MenuProduct>> productList = co_await std::move(products);
  // Checked only after both awaits, so a failed category call still waits for the products'
  // answer; MenuAdminData::of runs only when both lists have arrived.
  if (const AppError *error = categoryList.error()) co_return Failure{*error};
  if (const AppError *error = productList.error()) co_return Failure{*error};
  co_return Success<MenuAdminData>{MenuAdminData::of(*categoryList.value(), *productList.value())};
}

}  // namespace

QCoro::Task<Result<MenuAdminData>> MenuAdminNotifier::fetch() {
  return bothLists(m_repository.listCategories(), m_repository.listProducts());
}
