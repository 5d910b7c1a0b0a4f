#pragma once

#include <QRgb>

// Fixed colours of the reports, the same in every theme.
namespace report_colours {
inline constexpr QRgb cash = 0xFF2FB67C;       // Cash payments; a rising figure.
inline constexpr QRgb card = 0xFF3E7BFA;       // Card payments.
inline constexpr QRgb onAccount = 0xFFE5484D;  // On-account payments; a falling figure.
inline constexpr QRgb other = 0xFFF2A93B;      // Every other method.
inline constexpr QRgb up = cash;
inline constexpr QRgb down = onAccount;
}  // namespace report_colours
