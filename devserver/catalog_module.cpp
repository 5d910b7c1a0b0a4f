/*
 * Lists the caller's categories and products as JSON, read from the tenant data that resolve()
 * finds, and changes nothing there. Products come in one of two forms, chosen by the branch_id
 * query value. That value also decides which check the caller must pass: access to the branch, or
 * the menu permission.
 */
#include "catalog_module.h"

#include "table_service_json.h"

#include <algorithm>

void CatalogModule::addRoutes(RouteTable &routes) {
  routes.add("GET", QStringLiteral("/categories"), RouteTable::Access::SignedIn,
             [this](const RouteContext &c) { return listCategories(c); });
  routes.add("GET", QStringLiteral("/products"), RouteTable::Access::SignedIn,
             [this](const RouteContext &c) { return listProducts(c); });
}

HttpReply CatalogModule::listCategories(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  // Sorting a copy leaves the stored order as it is, and categories with equal sort values keep
  // that order among themselves.
  std::vector<CategoryRecord> categories = caller.data->categories;
  std::stable_sort(categories.begin(), categories.end(),
                   [](const auto &a, const auto &b) { return a.sort < b.sort; });
  Json items = Json::array();
  for (const CategoryRecord &category : categories)
    items.push_back(table_service_json::category(category));
  return HttpReply::json({{"items", items}});
}

HttpReply CatalogModule::listProducts(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  const QString branchId = context.request.query.queryItemValue(QStringLiteral("branch_id"));
  // A missing branch_id and an empty one both read as empty, so both ask for the company-wide
  // list.
  if (!branchId.isEmpty()) {
    if (auto refusal = TableServiceAccess::requireBranch(caller, branchId)) return *refusal;
  } else if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("menu.manage")})) {
    return *refusal;  // the company-wide list with translations is the administration's
  }
  Json items = Json::array();
  for (const ProductRecord &product : caller.data->products)
    items.push_back(
        table_service_json::product(product, caller.data->category(product.categoryId), branchId));
  return HttpReply::json({{"items", items}});
}
