/*
 * Turns glass levels into names and back; the reverse lookup compares against the switch's own
 * names, so the two directions cannot drift apart.
 */
#include "design/glass_quality.h"

QString glassQualityName(GlassQuality q) {
  switch (q) {
    case GlassQuality::full:
      return QStringLiteral("full");
    case GlassQuality::reduced:
      return QStringLiteral("reduced");
    case GlassQuality::solid:
      return QStringLiteral("solid");
  }
  return {};
}

std::optional<GlassQuality> glassQualityFromName(const QString &name) {
  for (GlassQuality q : {GlassQuality::full, GlassQuality::reduced, GlassQuality::solid})
    if (glassQualityName(q) == name) return q;
  return std::nullopt;
}
