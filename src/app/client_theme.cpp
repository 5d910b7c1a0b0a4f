/*
 * Derives the two inputs of the client's theme: a light or dark brightness and an opaque seed
 * colour.
 */
#include "app/client_theme.h"

#include "core/config/remote_config.h"
#include "design/design_tokens.h"

#include <QGuiApplication>
#include <QPalette>

Brightness brightnessFor(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::Light:
      return Brightness::light;
    case ThemeMode::Dark:
      return Brightness::dark;
    // Left to the palette test below: a window lightness of 127 gives dark, 128 gives light.
    case ThemeMode::System:
      break;
  }
  // The platform's own scheme shows in its window colour.
  return QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? Brightness::dark
                                                                              : Brightness::light;
}

QColor themeSeed(const RemoteConfig &config) {
  QColor seed = config.accentColor.value_or(QColor::fromRgba(tokens::colour::defaultSeed));
  // A translucent accent is used at full opacity.
  seed.setAlpha(255);
  return seed;
}
