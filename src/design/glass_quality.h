#pragma once

#include <QString>

#include <optional>

// How glass panels are drawn: translucent with blur, translucent and denser, or opaque.
enum class GlassQuality { full, reduced, solid };

QString glassQualityName(GlassQuality q);
// The level named exactly (letter case included) by `name`, if any.
std::optional<GlassQuality> glassQualityFromName(const QString &name);
