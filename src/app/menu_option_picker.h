#pragma once

#include "core/i18n/language_picker.h"

// Offers the options in a menu at the widget that asked; stands in until the kit's own option
// sheet is in place.
class MenuOptionPicker : public OptionPicker {
 public:
  QCoro::Task<std::optional<int>> pick(QWidget *context, QString title, QStringList options,
                                       int selected) override;
};
