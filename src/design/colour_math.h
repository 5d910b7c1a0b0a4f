#pragma once

#include <QColor>

// WCAG 2 relative luminance; alpha is ignored.
double relativeLuminance(const QColor &c);

// (lighter + 0.05) / (darker + 0.05), at least 1.
double contrastRatio(const QColor &a, const QColor &b);

// Walks the lightness of `color` (HSL) away from `background` one percent at a time until the
// ratio is met, for at most 100 steps; a colour that already meets it comes back untouched.
QColor ensureContrast(const QColor &color, const QColor &background, double minRatio = 4.6);

// Each channel (alpha too) moved from a towards b by t.
QColor lerpColour(const QColor &a, const QColor &b, double t);

// `top` laid over `bottom` with source-over alpha blending.
QColor compositeOver(const QColor &top, const QColor &bottom);

// `c` with its alpha replaced by `alpha` (0..1).
QColor withAlpha(QColor c, double alpha);
