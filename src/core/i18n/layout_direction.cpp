#include "core/i18n/layout_direction.h"

#include "core/i18n/translations.h"

#include <QWidget>

void followLayoutDirection(Translations &translations, QWidget *window) {
  window->setLayoutDirection(translations.layoutDirection());
  QObject::connect(&translations, &Translations::changed, window, [&translations, window] {
    window->setLayoutDirection(translations.layoutDirection());
  });
}
