#pragma once

#include "core/api/app_error.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class Translations;

// A page's pull to refresh: runs the reload and, when it failed and the page is still
// shown, ends with the error's toast (what the page shows stays as it was).
QCoro::Task<> refreshWithToast(QPointer<QWidget> page, const Translations &texts,
                               QCoro::Task<std::optional<AppError>> reload);
