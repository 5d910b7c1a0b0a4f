#pragma once

#include <QString>

#include <functional>

class GlassTextField;
class QWidget;

// One row of a settings card: an optional icon, the title over its hint, and a switch that
// carries `key` as its object name. The switch only asks: the caller sets the value it shows.
QWidget *settingsSwitchRow(const QString &key, const QString &icon, const QString &title,
                           const QString &hint, bool value, std::function<void(bool)> onChanged);

// A number input of a settings card, its label above (and as placeholder), its hint below; the
// field carries `key`. Only digits and one decimal separator can be typed, no sign.
QWidget *settingsNumberField(const QString &label, const QString &key, const QString &hint,
                             GlassTextField **field);
