/*
 * Measures contrast between colours and adjusts, mixes and layers them. The functions share no
 * state and return new colours. ensureContrast() ties the parts together: it walks a colour's
 * lightness in HSL and checks each step by relative luminance.
 */
#include "design/colour_math.h"

#include "design/design_tokens.h"

#include <algorithm>
#include <cmath>

namespace {

double linearise(double c) {
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Hue is in degrees, the rest 0 to 1. Alpha rides along so it survives the round trip.
struct Hsl {
  double h = 0, s = 0, l = 0, a = 1;
};

// The standard RGB to HSL conversion, in doubles so no precision is lost before the walk.
Hsl toHsl(const QColor &c) {
  const double r = c.redF(), g = c.greenF(), b = c.blueF();
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hsl out;
  out.a = c.alphaF();
  out.l = (mx + mn) / 2;
  const double d = mx - mn;
  // A grey has no hue, and going on would divide by zero.
  if (d == 0) return out;
  out.s = out.l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  // Each branch gives a position in sixths of the circle; adding 6 keeps it from going negative.
  // Red 1, green 0, blue 0.5 gives -0.5 + 6 = 5.5, so 330 degrees.
  if (mx == r)
    out.h = (g - b) / d + (g < b ? 6 : 0);
  else if (mx == g)
    out.h = (b - r) / d + 2;
  else
    out.h = (r - g) / d + 4;
  out.h *= 60;
  return out;
}

QColor fromHsl(const Hsl &x) {
  const double c = (1 - std::abs(2 * x.l - 1)) * x.s;
  const double hp = x.h / 60;
  const double m = x.l - c / 2;
  const double y = c * (1 - std::abs(std::fmod(hp, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  if (hp < 1)
    r = c, g = y;
  else if (hp < 2)
    r = y, g = c;
  else if (hp < 3)
    g = c, b = y;
  else if (hp < 4)
    g = y, b = c;
  else if (hp < 5)
    r = y, b = c;
  else
    r = c, b = y;
  auto channel = [](double v) {
    return std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255);
  };
  return QColor(channel(r + m), channel(g + m), channel(b + m), channel(x.a));
}

}  // namespace

double relativeLuminance(const QColor &c) {
  return 0.2126 * linearise(c.redF()) + 0.7152 * linearise(c.greenF()) +
         0.0722 * linearise(c.blueF());
}

// The order of the arguments does not matter. Black on white gives 1.05 / 0.05 = 21, equal colours
// 1. Alpha is ignored, so a translucent colour is measured as if opaque.
double contrastRatio(const QColor &a, const QColor &b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ensureContrast(const QColor &color, const QColor &background, double minRatio) {
  if (contrastRatio(color, background) >= minRatio) return color;
  // The background alone sets the direction: darker on a light one, lighter otherwise.
  const double step = relativeLuminance(background) > tokens::contrast::darkenAbove ? -0.01 : 0.01;
  Hsl hsl = toHsl(color);
  for (int i = 0; i < 100; ++i) {
    // Tests the colour after rounding to 8 bits, which is exactly what is returned.
    if (contrastRatio(fromHsl(hsl), background) >= minRatio) break;
    const double next = std::clamp(hsl.l + step, 0.0, 1.0);
    // Black or white is reached; the result may still fall short of minRatio.
    if (next == hsl.l) break;
    hsl.l = next;
  }
  return fromHsl(hsl);
}

// `t` is not clamped, so it has to lie within 0 to 1.
QColor lerpColour(const QColor &a, const QColor &b, double t) {
  auto mix = [t](double x, double y) { return x + (y - x) * t; };
  return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                          mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
}

// Half-transparent white over opaque black gives opaque mid grey: a = 0.5 + 1 × 0.5 = 1, each
// channel 0.5.
QColor compositeOver(const QColor &top, const QColor &bottom) {
  const double ta = top.alphaF(), ba = bottom.alphaF();
  const double a = ta + ba * (1 - ta);
  if (a <= 0) return QColor(0, 0, 0, 0);
  auto blend = [&](double t, double b) { return (t * ta + b * ba * (1 - ta)) / a; };
  return QColor::fromRgbF(blend(top.redF(), bottom.redF()), blend(top.greenF(), bottom.greenF()),
                          blend(top.blueF(), bottom.blueF()), a);
}

// Replaces the alpha the colour had rather than scaling it.
QColor withAlpha(QColor c, double alpha) {
  c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
  return c;
}
