#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// Asks to confirm a destructive action with one danger button; true only when it is pressed.
// Declining is the barrier, a drag, the close button or Esc.
QCoro::Task<bool> confirmAction(QWidget *context, QString actionLabel, QString title,
                                std::optional<QString> message = std::nullopt);
