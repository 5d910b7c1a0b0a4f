/*
 * Turns the repository's product list into a hash by product id for the asynchronous state base
 * class. The constructor starts the first load, and a failed listing passes its error on instead
 * of an empty hash.
 */
#include "features/reviews/product_names_notifier.h"

#include "core/state/state_scope.h"
#include "features/menu/menu_admin_repository.h"

namespace {
Result<ProductsById> productsByIdOf(const Result<QList<MenuProduct>> &listed) {
  if (const AppError *error = listed.error()) return Failure{*error};
  ProductsById products;
  // If an id is listed twice, the later product replaces the earlier one.
  for (const MenuProduct &item : *listed.value()) products.insert(item.product.id(), item.product);
  return Success<ProductsById>{std::move(products)};
}
}  // namespace

ProductNamesNotifier::ProductNamesNotifier(StateScope &scope)
    : ProductNamesNotifier(scope.read<MenuAdminRepository>()) {}

ProductNamesNotifier::ProductNamesNotifier(MenuAdminRepository &repository)
    : m_repository(repository) {
  reload();
}

QCoro::Task<Result<ProductsById>> ProductNamesNotifier::fetch() {
  const Result<QList<MenuProduct>> listed = co_await m_repository.listProducts();
  co_return productsByIdOf(listed);
}
