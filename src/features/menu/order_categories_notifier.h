#pragma once

#include "core/state/async_notifier.h"
#include "models/category.h"

#include <QList>

class MenuCategoriesNotifier;
class StateScope;

// orderCategoriesProvider: the active categories for ordering, in server order. They are
// the full category list's active ones, so both follow one request.
class OrderCategoriesNotifier : public AsyncNotifier<QList<Category>> {
 public:
  explicit OrderCategoriesNotifier(StateScope &scope);

 protected:
  QCoro::Task<Result<QList<Category>>> fetch() override;

 private:
  MenuCategoriesNotifier &m_all;
};
