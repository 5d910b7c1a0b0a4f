#pragma once

#include <QPointF>
#include <QRectF>

#include <functional>

class QImage;
class QPainter;
class QPixmap;
class QRect;

// Draws `image` with its top-left at `at`, a band of rows at a time. Qt's raster engine hands
// any blend taller than about 96 rows to its thread pool and waits for it; for the small
// images of panels that hand-off costs more than the blend, so bands stay below it.
void drawImageInBands(QPainter &painter, const QPointF &at, const QImage &image);
// The rows `source` of `image` (device pixels, unscaled) the same way, its top-left at `at`.
void drawImageInBands(QPainter &painter, const QPointF &at, const QImage &image,
                      const QRect &source);
// Runs `paint` on `image` once for each band of a few rows, clipped to it: the same pixels as
// one pass, with no fill long enough for Qt's raster engine to hand it to its thread pool
// (waking and waiting on its threads costs more than the fill of a backdrop or a shadow on
// a busy machine, and starts them before the first frame).
void paintInBands(QImage &image, const std::function<void(QPainter &)> &paint);
// `source` stretched smoothly over the whole of `target` in bands the same way.
void stretchInBands(QImage &target, const QImage &source);
// `source` stretched smoothly over `whole` as `painter` draws it, only within `part`, in bands
// the same way: the pixels `stretchInBands` makes there, drawn over what is there.
void drawStretchedInBands(QPainter &painter, const QRectF &whole, const QImage &source,
                          const QRect &part);
// Whether what `painter` paints lands on the device shifted by whole pixels only, one device
// pixel per pixel: then kept images are copied as they are.
bool landsOnWholePixels(const QPainter &painter);
// Whether a kept image of `rect` can stand in for painting it: it lands on whole pixels, at
// full opacity, drawn over what is there.
bool keptImageFits(const QPainter &painter, const QRectF &rect);
// The part `source` of `pixmap` (device pixels) copied to `target`, band by band.
void drawPixmapInBands(QPainter &painter, const QRect &target, const QPixmap &pixmap,
                       const QRect &source);
