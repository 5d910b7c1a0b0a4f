#pragma once

#include <QImage>

// Gaussian-like blur (three box passes) of a premultiplied ARGB image, in place; `sigma` is in
// the image's own pixels.
void blurImage(QImage &image, double sigma);
// One of its passes: each channel the floor of the mean of the `box` (odd; an even width is
// taken one wider) pixels around it, first along rows, then along columns, edges clamped.
void boxBlur(QImage &image, int box);

// `source` scaled by `scale` and blurred with `sigma` (in the source's pixels): blurring a small
// copy costs a fraction of the full-size blur and looks the same once stretched back.
QImage downscaledBlur(const QImage &source, double sigma, double scale);

// The sigma a shadow of `blurRadius` casts (the usual conversion of a CSS-style blur radius).
double shadowSigma(double blurRadius);
