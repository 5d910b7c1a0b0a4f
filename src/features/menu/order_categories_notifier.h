#pragma once

#include "core/state/async_notifier.h"
#include "models/category.h"

#include <QList>

class CatalogRepository;
class StateScope;

// orderCategoriesProvider: the active categories for ordering, in server order.
class OrderCategoriesNotifier : public AsyncNotifier<QList<Category>> {
 public:
  explicit OrderCategoriesNotifier(StateScope &scope);

 protected:
  QCoro::Task<Result<QList<Category>>> fetch() override;

 private:
  CatalogRepository &m_repository;
};
