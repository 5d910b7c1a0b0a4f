#pragma once

#include "design/design_tokens.h"

#include <QColor>

#include <array>

enum class Brightness { light, dark };

// The colour tokens of one brightness, all derived from one seed colour.
struct GlassPalette {
  Brightness brightness = Brightness::light;
  QColor seed;
  QColor accent;
  QColor accentText;
  QColor onAccent;
  QColor background;
  std::array<QColor, 3> backgroundGradient;
  QColor glassFill;
  QColor glassFillStrong;
  QColor borderTop;
  QColor borderBottom;
  QColor shadow;
  QColor solidSurface;
  QColor text;
  QColor textSecondary;
  QColor textMuted;
  QColor divider;

  static GlassPalette fromSeed(Brightness brightness,
                               QColor seed = QColor::fromRgba(tokens::colour::defaultSeed));

  bool isDark() const { return brightness == Brightness::dark; }
  // The strong fill over the plain background: what a dense panel shows.
  QColor glassBase() const;
  // The outline that sets a panel or control apart at solid quality, where fills are flat.
  QColor solidOutline() const;
  // The flat fill of selected controls inside a glass bar.
  QColor accentWash() const;
  // A status or accent colour pushed to read on glass (or on `against`).
  QColor readable(const QColor &color) const;
  QColor readable(const QColor &color, const QColor &against) const;
  // The palette `t` of the way towards `other`; brightness and onAccent switch at one half.
  GlassPalette lerp(const GlassPalette &other, double t) const;

  bool operator==(const GlassPalette &) const = default;
};
