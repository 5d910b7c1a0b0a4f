#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class ModalSurface;
class QWidget;

// Makes the content of a sheet; the content closes the sheet with `surface.close(value)`.
using SheetBuilder = std::function<QWidget *(ModalSurface &surface)>;

// Opens the sheet (a centred dialog from 600 px wide, else a bottom sheet) and returns it.
ModalSurface *openAdaptiveSheet(QWidget *context, const QString &title, const SheetBuilder &builder);

// The sheet as a flow: the value the content closed with, or none when dismissed (barrier,
// drag, close button, Esc).
QCoro::Task<std::optional<QVariant>> showAdaptiveSheet(QWidget *context, QString title,
                                                       SheetBuilder builder);
