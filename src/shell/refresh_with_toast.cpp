#include "shell/refresh_with_toast.h"

#include "core/api/error_message.h"
#include "core/i18n/translations.h"
#include "design/toast.h"

QCoro::Task<> refreshWithToast(QPointer<QWidget> page, const Translations &texts,
                               QCoro::Task<std::optional<AppError>> reload) {
  // The texts are a service of the whole run; the page may go meanwhile.
  const Translations *translations = &texts;
  const std::optional<AppError> failure = co_await std::move(reload);
  if (failure && page) showToast(page, errorMessage(*failure, *translations), true);
}
