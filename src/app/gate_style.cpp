/*
 * Maps an announcement's level to its colour and icon name, and fills in the glass style the
 * gate's panels share.
 */
#include "app/gate_style.h"

namespace gate_style {

namespace {
constexpr double kPanelRadius = 24;
}  // namespace

QColor levelColour(AnnouncementLevel level) {
  switch (level) {
    case AnnouncementLevel::info:
      // Info leaves the switch and shares the final return, so a value outside the listed cases
      // also gets the info colour.
      break;
    case AnnouncementLevel::warning:
      return QColor::fromRgba(kWarningColour);
    case AnnouncementLevel::critical:
      return QColor::fromRgba(kCriticalColour);
  }
  return QColor::fromRgba(kInfoColour);
}

QString levelIcon(AnnouncementLevel level) {
  switch (level) {
    case AnnouncementLevel::info:
      break;
    case AnnouncementLevel::warning:
      return QStringLiteral("warning_rounded");
    case AnnouncementLevel::critical:
      return QStringLiteral("error_rounded");
  }
  return QStringLiteral("info_rounded");
}

GlassStyle panelStyle(std::optional<QColor> tint) {
  GlassStyle style;
  style.radius = kPanelRadius;
  style.strong = true;
  style.frosted = false;
  style.shadow = true;
  // Empty for a status card; the opacity below is set either way.
  style.tint = tint;
  style.tintOpacity = tokens::opacity::tint;
  return style;
}

}  // namespace gate_style
