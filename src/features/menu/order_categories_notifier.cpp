/*
 * Keeps the active categories as a filtered copy of the list in MenuCategoriesNotifier. Values
 * arrive by two paths: the changed signal copies over each list the full notifier holds, and
 * fetch() reloads that notifier and filters what it then has.
 */
#include "features/menu/order_categories_notifier.h"

#include "core/state/state_scope.h"
#include "features/menu/menu_categories_notifier.h"

#include <QPointer>

#include <algorithm>

namespace {

QList<Category> activeOnly(const QList<Category> &all) {
  QList<Category> active;
  std::copy_if(all.begin(), all.end(), std::back_inserter(active),
               [](const Category &category) { return category.isActive(); });
  return active;
}

QCoro::Task<Result<QList<Category>>> activeOf(QPointer<MenuCategoriesNotifier> all) {
  const std::optional<AppError> failure = co_await all->reload();
  // The notifier can be destroyed while the reload is awaited, so the pointer is tested again
  // before it is read.
  if (!all) co_return Failure{NetworkError{QStringLiteral("cancel")}};
  // The list is looked at before the failure: if the full notifier still holds one after a failed
  // reload, that list is the result.
  if (const QList<Category> *categories = all->value().valueOrNull())
    co_return Success<QList<Category>>{activeOnly(*categories)};
  if (failure) co_return Failure{*failure};
  if (const std::optional<AppError> &shown = all->value().error()) co_return Failure{*shown};
  co_return Failure{NetworkError{QStringLiteral("cancel")}};  // replaced by a newer load
}

}  // namespace

OrderCategoriesNotifier::OrderCategoriesNotifier(StateScope &scope)
    : m_all(scope.read<MenuCategoriesNotifier>()) {
  // The full list reloads on catalogue events; this one takes each of its values.
  connect(&m_all, &NotifierBase::changed, this, [this] {
    if (const QList<Category> *all = m_all.value().valueOrNull()) setData(activeOnly(*all));
  });
  reload();
}

QCoro::Task<Result<QList<Category>>> OrderCategoriesNotifier::fetch() {
  return activeOf(&m_all);
}
