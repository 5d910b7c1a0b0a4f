#pragma once

#include <QString>

class KitLabel;
class QWidget;

// The box a form's rule line sits in: inset 16 from the start and 4 below its field.
QWidget *ruleLineBox(KitLabel *line);

// Shows a form's error text (hidden when empty) and announces it to assistive technology.
void showFormError(KitLabel *line, const QString &error);
