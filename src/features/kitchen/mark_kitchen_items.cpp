/*
 * Passes the lines to KitchenTicketsNotifier::markItems() and turns a refusal it returns into an
 * error toast.
 */
#include "features/kitchen/mark_kitchen_items.h"

#include "core/api/error_message.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/toast.h"
#include "features/kitchen/kitchen_tickets_notifier.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<> markKitchenItems(StateScope &scope, QWidget *context, QList<QString> itemIds,
                               PrepStatus status) {
  if (itemIds.isEmpty()) co_return;
  // The widget may be destroyed during the wait; the move goes ahead regardless, and only the
  // toast is lost.
  const QPointer<QWidget> shown(context);
  const Translations &translations = scope.read<Translations>();
  const std::optional<AppError> error =
      co_await scope.read<KitchenTicketsNotifier>().markItems(std::move(itemIds), status);
  if (error && shown) showToast(shown, errorMessage(*error, translations), true);
}
