#pragma once

#include <QRgb>

// The fixed tints of the profile tab's icons and badges, the same in both themes.
namespace profile_colours {
inline constexpr QRgb success = 0xFF2FB67C;  // Language, tables, two-factor sign-in.
inline constexpr QRgb info = 0xFF3E7BFA;     // Appearance, branches, reviews, company badge.
inline constexpr QRgb warning = 0xFFF2A93B;  // Ready sound, history, receivables, password.
}  // namespace profile_colours
