#pragma once

#include <QRgb>

// The fixed colours of the reviews, the same in every theme.
namespace review_colours {
inline constexpr QRgb rating = 0xFFF2A93B;  // Stars and the rating bars.
inline constexpr QRgb danger = 0xFFE5484D;  // Removing a reply.
inline constexpr QRgb info = 0xFF3E7BFA;    // A product without a picture.
inline constexpr double barTrack = 0.08;    // The text colour behind a rating bar.
inline constexpr double replyFill = 0.05;   // The text colour under a reply.
inline constexpr double iconTile = 0.16;    // An avatar's colour behind its icon.
inline constexpr double newOutline = 0.7;   // The accent around a review that just came.
}  // namespace review_colours
