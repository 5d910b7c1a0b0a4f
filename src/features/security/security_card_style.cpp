#include "features/security/security_card_style.h"

GlassStyle securityCardStyle() {
  GlassStyle style;
  style.strong = true;
  style.padding = QMarginsF(20, 20, 20, 20);
  return style;
}
