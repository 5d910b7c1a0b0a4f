/*
 * Derives a full set of colours from one seed and a brightness. Fixed light or dark tokens supply
 * the surfaces and texts, while the seed drives the accents and the first gradient stop. The
 * outline and the readable colours are worked out on request from the current fields, so they also
 * follow a palette blended between two others.
 */
#include "design/glass_palette.h"

#include "design/colour_math.h"

using namespace tokens::colour;

GlassPalette GlassPalette::fromSeed(Brightness brightness, QColor seed) {
  // A translucent branding colour would make every accent fill see-through.
  seed.setAlpha(255);
  const bool isLight = brightness == Brightness::light;
  const bool seedIsLight = relativeLuminance(seed) > tokens::contrast::lightSeed;
  auto c = [](QRgb v) { return QColor::fromRgba(v); };
  GlassPalette p;
  p.brightness = brightness;
  p.seed = seed;
  // A light seed stays as it is and carries ink; another is first adjusted against white, the
  // colour that `onAccent` then takes.
  p.accent = seedIsLight ? seed : ensureContrast(seed, c(white), tokens::contrast::accent);
  p.background = c(isLight ? backgroundLight : backgroundDark);
  // Measured against `p.background`, which must therefore be set before this.
  p.accentText = ensureContrast(seed, p.background, tokens::contrast::accentText);
  p.onAccent = seedIsLight ? c(ink) : c(white);
  const QRgb *stops = isLight ? gradientLight : gradientDark;
  p.backgroundGradient = {lerpColour(c(stops[0]), seed, tokens::opacity::gradientSeedMix),
                          c(stops[1]), c(stops[2])};
  p.glassFill = c(isLight ? glassFillLight : glassFillDark);
  p.glassFillStrong = c(isLight ? glassFillStrongLight : glassFillStrongDark);
  p.borderTop = c(isLight ? borderTopLight : borderTopDark);
  p.borderBottom = c(isLight ? borderBottomLight : borderBottomDark);
  p.shadow = c(isLight ? shadowLight : shadowDark);
  p.solidSurface = c(isLight ? solidSurfaceLight : solidSurfaceDark);
  p.text = c(isLight ? textLight : textDark);
  p.textSecondary = c(isLight ? textSecondaryLight : textSecondaryDark);
  p.textMuted = c(isLight ? textMutedLight : textMutedDark);
  p.divider = c(isLight ? dividerLight : dividerDark);
  return p;
}

QColor GlassPalette::solidOutline() const {
  // The page colour closest to the outline: the backdrop where its blobs pile up most (every
  // order they are painted in over the background), or a solid panel.
  const double alpha = isDark() ? tokens::opacity::blobDark : tokens::opacity::blobLight;
  QColor nearest = solidSurface;
  // Luminance decides: on a light page the darkest candidate wins, on a dark page the lightest.
  const auto keepNearest = [&](const QColor &c) {
    const bool nearer = isDark() ? relativeLuminance(c) > relativeLuminance(nearest)
                                 : relativeLuminance(c) < relativeLuminance(nearest);
    if (nearer) nearest = c;
  };
  keepNearest(background);
  const int blobs = int(backgroundGradient.size());
  // Each mask is a non-empty subset of the blobs, piled by rising index. Three blobs give masks 1
  // to 7, and mask 5 lays blob 0, then blob 2.
  for (int mask = 1; mask < (1 << blobs); ++mask) {
    QColor piled = background;
    for (int i = 0; i < blobs; ++i)
      if (mask & (1 << i)) piled = compositeOver(withAlpha(backgroundGradient[i], alpha), piled);
    keepNearest(piled);
  }
  // Darker than a light page, lighter than a dark one, whatever the blobs' own lightness.
  const QColor base = QColor::fromRgba(isDark() ? solidOutlineDark : solidOutlineLight);
  const QColor end = isDark() ? QColor(Qt::white) : QColor(Qt::black);
  QColor outline = base;
  // Every step blends afresh from `base`, 2% further each time, so step 10 is 20% of the way. The
  // first blend with enough contrast is kept; if none has it, step 50 leaves plain black or white.
  for (int step = 1; step <= 50 && contrastRatio(outline, nearest) < tokens::contrast::solidOutline;
       ++step)
    outline = lerpColour(base, end, step / 50.0);
  return outline;
}

QColor GlassPalette::glassBase() const {
  // Flattens the denser fill onto the page, giving `readable` a single colour to measure against.
  return compositeOver(glassFillStrong, background);
}

QColor GlassPalette::accentWash() const {
  return withAlpha(accent, tokens::opacity::accentWash);
}

QColor GlassPalette::readable(const QColor &color) const {
  const QColor onGlass = ensureContrast(color, glassBase(), tokens::contrast::readable);
  // Works on the result of the glass pass, so the page background has the last word.
  return ensureContrast(onGlass, background, tokens::contrast::readable);
}

QColor GlassPalette::readable(const QColor &color, const QColor &against) const {
  return ensureContrast(color, against, tokens::contrast::readable);
}

GlassPalette GlassPalette::lerp(const GlassPalette &o, double t) const {
  auto m = [t](const QColor &a, const QColor &b) { return lerpColour(a, b, t); };
  GlassPalette p;
  // A brightness has no midpoint, and ink blended with white would pass through grey on the
  // accent, so both switch at half way; a `t` of exactly 0.5 already takes the other palette's.
  p.brightness = t >= 0.5 ? o.brightness : brightness;
  p.onAccent = t >= 0.5 ? o.onAccent : onAccent;
  p.seed = m(seed, o.seed);
  p.accent = m(accent, o.accent);
  p.accentText = m(accentText, o.accentText);
  p.background = m(background, o.background);
  for (size_t i = 0; i < backgroundGradient.size(); ++i)
    p.backgroundGradient[i] = m(backgroundGradient[i], o.backgroundGradient[i]);
  p.glassFill = m(glassFill, o.glassFill);
  p.glassFillStrong = m(glassFillStrong, o.glassFillStrong);
  p.borderTop = m(borderTop, o.borderTop);
  p.borderBottom = m(borderBottom, o.borderBottom);
  p.shadow = m(shadow, o.shadow);
  p.solidSurface = m(solidSurface, o.solidSurface);
  p.text = m(text, o.text);
  p.textSecondary = m(textSecondary, o.textSecondary);
  p.textMuted = m(textMuted, o.textMuted);
  p.divider = m(divider, o.divider);
  return p;
}
