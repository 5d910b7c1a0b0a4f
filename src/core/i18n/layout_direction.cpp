/*
 * Applies the language's direction to windows and shields left-to-right text with Unicode
 * isolates.
 */
#include "core/i18n/layout_direction.h"

#include "core/i18n/translations.h"

#include <QString>
#include <QWidget>

void followLayoutDirection(Translations &translations, QWidget *window) {
  window->setLayoutDirection(translations.layoutDirection());
  // The window is the connection's context, so Qt drops the connection when the window is
  // destroyed.
  QObject::connect(&translations, &Translations::changed, window, [&translations, window] {
    window->setLayoutDirection(translations.layoutDirection());
  });
}

QString isolatedLeftToRight(const QString &text) {
  return QChar(0x2066) + text + QChar(0x2069);  // LEFT-TO-RIGHT ISOLATE ... POP DIRECTIONAL ISOLATE
}
