#pragma once

#include "design/glass_palette.h"
#include "features/floor/table_state.h"

#include <QColor>

// The semantic colours of a table's state on the floor.
namespace table_colours {
inline constexpr QRgb free = 0xFF2FB67C;       // A table without an open bill.
inline constexpr QRgb attention = 0xFFF2A93B;  // A bill open past the attention time.
inline constexpr double tintLight = 0.10;      // Tile tint over glass, light theme.
inline constexpr double tintDark = 0.16;       // Tile tint over glass, dark theme.
}  // namespace table_colours

// Free green, attention amber; an occupied table wears the brand's seed colour.
inline QColor tableStatusColour(TableState state, const GlassPalette &palette) {
  switch (state) {
    case TableState::free:
      return QColor::fromRgba(table_colours::free);
    case TableState::attention:
      return QColor::fromRgba(table_colours::attention);
    case TableState::occupied:
      break;
  }
  return palette.seed;
}
