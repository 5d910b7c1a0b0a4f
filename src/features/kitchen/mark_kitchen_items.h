#pragma once

#include "models/prep_status.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

class QWidget;
class StateScope;

// The kitchen display's way of moving lines: nothing for no lines; a refusal is toasted on
// `context` while it is still shown (the board has been reloaded by then).
QCoro::Task<> markKitchenItems(StateScope &scope, QWidget *context, QList<QString> itemIds,
                               PrepStatus status);
