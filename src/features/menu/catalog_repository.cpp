/*
 * Reads the categories and a branch's products from the API. The public methods pass the fetching
 * coroutines to runGuarded(), which turns their outcome into a Result, so the fetchers themselves
 * return plain lists.
 */
#include "features/menu/catalog_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/state/state_scope.h"
#include "features/branches/item_list.h"

CatalogRepository::CatalogRepository(StateScope &scope)
    : CatalogRepository(scope.read<ApiClient>()) {}

namespace {

QCoro::Task<QList<Category>> fetchCategories(ApiClient &api) {
  co_return readItems<Category>(
      co_await api.get(QStringLiteral("/categories"), {}, AnswerShape::object));
}

// The id is taken by value: the coroutine can suspend and outlive the caller's string, which a
// reference would leave dangling.
QCoro::Task<QList<Product>> fetchProducts(ApiClient &api, QString branchId) {
  QueryParams query;
  query.append({QStringLiteral("branch_id"), branchId});
  co_return readItems<Product>(
      co_await api.get(QStringLiteral("/products"), std::move(query), AnswerShape::object));
}

}  // namespace

QCoro::Task<Result<QList<Category>>> CatalogRepository::listCategories() {
  co_return co_await runGuarded(fetchCategories(m_api));
}

QCoro::Task<Result<QList<Product>>> CatalogRepository::listBranchProducts(QString branchId) {
  co_return co_await runGuarded(fetchProducts(m_api, std::move(branchId)));
}
