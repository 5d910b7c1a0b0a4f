#pragma once

#include "design/glass_icon_button.h"

class OptionPicker;
class Translations;

// The round translate button that offers the ten languages.
class LanguageButton : public GlassIconButton {
  Q_OBJECT
 public:
  LanguageButton(Translations &translations, OptionPicker &picker, QWidget *parent = nullptr);

 private:
  Translations &m_translations;
  OptionPicker &m_picker;
};
