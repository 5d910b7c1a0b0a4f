#pragma once

#include "core/api/result.h"
#include "models/category.h"
#include "models/product.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

class ApiClient;
class StateScope;

// The catalogue as the order screen reads it.
class CatalogRepository {
 public:
  explicit CatalogRepository(StateScope &scope);
  explicit CatalogRepository(ApiClient &api) : m_api(api) {}
  virtual ~CatalogRepository() = default;

  virtual QCoro::Task<Result<QList<Category>>> listCategories();
  // Each product with the branch's own price and availability.
  virtual QCoro::Task<Result<QList<Product>>> listBranchProducts(QString branchId);

 private:
  ApiClient &m_api;
};
