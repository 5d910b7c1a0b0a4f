#pragma once

#include "core/state/async_notifier.h"
#include "models/product.h"

#include <QHash>
#include <QString>

class MenuAdminRepository;
class StateScope;

using ProductsById = QHash<QString, Product>;

// productNamesProvider: every product of the company by id, naming the products reviews are
// about. Fetched once; only an invalidation (the reviews' pull to refresh) fetches again.
class ProductNamesNotifier : public AsyncNotifier<ProductsById> {
 public:
  explicit ProductNamesNotifier(StateScope &scope);
  explicit ProductNamesNotifier(MenuAdminRepository &repository);

 protected:
  QCoro::Task<Result<ProductsById>> fetch() override;

 private:
  MenuAdminRepository &m_repository;
};
