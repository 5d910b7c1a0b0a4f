#pragma once

#include <QColor>

// The kitchen's signal colours: age of an order and state of a line.
namespace kitchen_colours {
inline constexpr QRgb fresh = 0xFF2FB67C;    // Under 10 minutes; ready lines.
inline constexpr QRgb waiting = 0xFFF2A93B;  // Under 20 minutes; preparing lines; notes.
inline constexpr QRgb late = 0xFFE5484D;     // 20 minutes and more; cancelled lines.
inline constexpr QRgb bar = 0xFF3E7BFA;      // The bar's tag.
inline constexpr double pillFill = 0.16;     // Minutes pill behind its text.
inline constexpr double noteFill = 0.14;     // Ticket note box.
inline constexpr double readyTint = 0.14;    // Card of a ticket whose lines are all ready.
inline constexpr double lateTint = 0.08;     // Card of an order 20 minutes old.
}  // namespace kitchen_colours

// The colour of an order's age in whole minutes.
inline QColor ageColour(qint64 minutes) {
  if (minutes < 10) return QColor::fromRgba(kitchen_colours::fresh);
  if (minutes < 20) return QColor::fromRgba(kitchen_colours::waiting);
  return QColor::fromRgba(kitchen_colours::late);
}
