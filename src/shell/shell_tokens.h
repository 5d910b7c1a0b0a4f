#pragma once

#include <QRgb>

// The numbers the signed-in frame paints and animates with.
namespace tokens::shell {

inline constexpr int selectMs = 220;  // Entry selection, bar label, offline strip.
// Curve of the bottom bar's entries.
inline constexpr double barCurve[4] = {0.215, 0.61, 0.355, 1};

namespace bar {
inline constexpr int padding = 5;  // Glass pill around the entries.
inline constexpr int entryHeight = 52;
inline constexpr int insetSelected = 18;  // Entry horizontal padding, selected.
inline constexpr int inset = 16;          // Entry horizontal padding, at rest.
inline constexpr int icon = 23;
inline constexpr int labelGap = 8;  // Icon to the selected entry's label.
inline constexpr int side = 16;     // From the window's left and right edges.
inline constexpr int bottom = 12;   // From the window's bottom edge.
inline constexpr double pressedScale = 0.96;
}  // namespace bar

namespace rail {
inline constexpr int width = 84;
inline constexpr double radius = 32;
inline constexpr int padX = 8;
inline constexpr int padY = 16;
inline constexpr int header = 40;     // Box of the company mark.
inline constexpr int headerGap = 24;  // Mark to the first entry.
inline constexpr int entryGap = 8;    // After each entry.
inline constexpr int entryPadX = 4;
inline constexpr int entryPadY = 10;
inline constexpr int labelGap = 4;  // Icon to label.
inline constexpr int margin = 12;   // Around the rail and the sidebar.
inline constexpr double entryRadius = 18;
inline constexpr double pressedScale = 0.96;
}  // namespace rail

namespace sidebar {
inline constexpr int width = 232;
inline constexpr int padding = 12;
inline constexpr int headerPad = 8;  // Header's left, top and right.
inline constexpr int headerBelow = 24;
inline constexpr int entryGap = 4;
inline constexpr int entryPadX = 12;
inline constexpr int entryPadY = 11;
inline constexpr int icon = 21;
inline constexpr int labelGap = 12;
inline constexpr double pressedScale = 0.98;
}  // namespace sidebar

namespace brand {
inline constexpr int mark = 36;
inline constexpr double markRadius = 11;
inline constexpr int nameGap = 12;
inline constexpr int nameLines = 2;
inline constexpr int cardPadding = 8;  // Around the user card.
}  // namespace brand

namespace offline {
inline constexpr QRgb amber = 0xFFF2A93B;
inline constexpr double fill = 0.18;
inline constexpr int padX = 16;
inline constexpr int padY = 6;
}  // namespace offline

namespace deletion {
inline constexpr double fill = 0.14;  // Danger wash of the company-deletion strip.
inline constexpr int padX = 16;
inline constexpr int padY = 8;
inline constexpr int icon = 20;
inline constexpr int iconGap = 8;
inline constexpr int buttonGap = 4;
}  // namespace deletion

}  // namespace tokens::shell
