#pragma once

#include "core/config/remote_config.h"
#include "design/glass_painter.h"

#include <QColor>
#include <QString>

// The look shared by the remote gate's pages and banners.
namespace gate_style {

inline constexpr QRgb kInfoColour = 0xFF3E7BFA;
inline constexpr QRgb kWarningColour = 0xFFF2A93B;
inline constexpr QRgb kCriticalColour = 0xFFE5484D;
inline constexpr int kBannerIconSize = 22;

QColor levelColour(AnnouncementLevel level);
QString levelIcon(AnnouncementLevel level);
// The panel of a status card (untinted) or of a banner (tinted).
GlassStyle panelStyle(std::optional<QColor> tint = std::nullopt);

}  // namespace gate_style
