#pragma once

#include "design/glass_palette.h"

#include <QFont>
#include <QPalette>

#include <array>

// The roles of the type scale the kit uses (display small stays at the toolkit's default).
enum class TextRole {
  displayLarge,
  displayMedium,
  headlineLarge,
  headlineMedium,
  headlineSmall,
  titleLarge,
  titleMedium,
  titleSmall,
  bodyLarge,
  bodyMedium,
  bodySmall,
  labelLarge,
  labelMedium,
  labelSmall,
};
inline constexpr int kTextRoleCount = 14;

struct TextStyle {
  QFont font;
  QColor colour;
  double lineHeight = 1.3;  // Multiple of the font size.
};

// The theme of one brightness: the palette, the type scale and the toolkit palette built from it.
struct AppTheme {
  GlassPalette palette;
  std::array<TextStyle, kTextRoleCount> text;
  QPalette qtPalette;
  QFont defaultFont;
  QColor error;
  int iconSize = 22;

  const TextStyle &style(TextRole role) const { return text[static_cast<size_t>(role)]; }
  // The font of a role at another size or weight (buttons and badges adjust the scale so).
  QFont font(TextRole role, int pixelSize = 0, int weight = 0) const;
};

AppTheme buildAppTheme(Brightness brightness,
                       QColor seed = QColor::fromRgba(tokens::colour::defaultSeed));
