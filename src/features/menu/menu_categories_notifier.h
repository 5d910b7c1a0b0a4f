#pragma once

#include "core/state/async_notifier.h"
#include "models/category.h"

#include <QList>

class CatalogRepository;
class StateScope;

// menuCategoriesProvider: every category, active or not, in server order.
class MenuCategoriesNotifier : public AsyncNotifier<QList<Category>> {
 public:
  explicit MenuCategoriesNotifier(StateScope &scope);

 protected:
  QCoro::Task<Result<QList<Category>>> fetch() override;

 private:
  CatalogRepository &m_repository;
};
