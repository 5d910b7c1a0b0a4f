#pragma once

#include "core/storage/theme_mode_notifier.h"

#include <QCoro/QCoroTask>

#include <QList>

class StateScope;
class Translations;
class QWidget;

// The theme modes in the order the appearance choice lists them.
const QList<ThemeMode> &appearanceModes();
QString themeModeLabel(ThemeMode mode, const Translations &translations);

// Offers the three theme modes with the current one checked and stores the one picked;
// dismissing changes nothing. Nothing happens once `context` is gone.
QCoro::Task<> pickAppearance(QWidget *context, StateScope &scope);
