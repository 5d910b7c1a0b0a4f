#include "features/security/security_card_style.h"

GlassStyle securityCardStyle() {
  GlassStyle style;
  style.flushSides = true;  // In line with the page's column.
  style.strong = true;
  style.padding = QMarginsF(20, 20, 20, 20);
  return style;
}
