/*
 * Splits image and shape drawing into short horizontal strips, each small enough to stay on the
 * calling thread. Plain copies use bands of 64 rows; repeated painting and smooth stretching use 8
 * and rely on a clip to limit each pass. Two predicates tell callers when a prepared image can be
 * copied instead of painted afresh.
 */
#include "design/image_bands.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// Under the height at which the raster engine splits a blend across its threads.
constexpr int kBandRows = 64;
// A filled shape makes a span or more per row (its anti-aliased edges more): the engine splits
// from 96 spans on.
constexpr int kPaintBandRows = 8;

}  // namespace

void drawImageInBands(QPainter &painter, const QPointF &at, const QImage &image) {
  const qreal dpr = image.devicePixelRatio();
  for (int top = 0; top < image.height(); top += kBandRows) {
    const int rows = std::min(kBandRows, image.height() - top);
    // Source rows are device pixels while the target is in logical units: at a ratio of 2, the
    // second band starts at row 64 and lands 32 units down.
    const QRectF source(0, top, image.width(), rows);
    painter.drawImage(QRectF(at + QPointF(0, top / dpr), source.size() / dpr), image, source);
  }
}

void drawImageInBands(QPainter &painter, const QPointF &at, const QImage &image,
                      const QRect &source) {
  for (int top = 0; top < source.height(); top += kBandRows) {
    const int rows = std::min(kBandRows, source.height() - top);
    painter.drawImage(at + QPointF(0, top), image,
                      QRectF(source.x(), source.y() + top, source.width(), rows));
  }
}

void paintInBands(QImage &image, const std::function<void(QPainter &)> &paint) {
  const qreal dpr = image.devicePixelRatio();
  for (int top = 0; top < image.height(); top += kPaintBandRows) {
    // A fresh painter per band, so state that `paint` leaves behind cannot reach the next one.
    // `paint` may run several times and must draw the same each time.
    QPainter painter(&image);
    // Whole device rows, whatever the painter's scale.
    painter.setClipRect(QRectF(0, top / dpr, image.width() / dpr, kPaintBandRows / dpr));
    paint(painter);
  }
}

void stretchInBands(QImage &target, const QImage &source) {
  QPainter painter(&target);
  // Source mode replaces the target's pixels, alpha included, so its earlier content does not show
  // through.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  drawStretchedInBands(painter, QRectF(QPointF(0, 0), QSizeF(target.size())), source,
                       target.rect());
}

void drawStretchedInBands(QPainter &painter, const QRectF &whole, const QImage &source,
                          const QRect &part) {
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (int top = part.top(); top <= part.bottom(); top += kPaintBandRows) {
    // QRect::bottom() is the last row itself, hence the + 1: rows 0 to 19 give bands of 8, 8 and
    // 4.
    painter.setClipRect(
        QRect(part.left(), top, part.width(), std::min(kPaintBandRows, part.bottom() + 1 - top)));
    // The full mapping is drawn each time and only the clip moves, so smoothing samples across
    // band edges and leaves no seams.
    painter.drawImage(whole, source, QRectF(source.rect()));
  }
  painter.restore();
}

bool landsOnWholePixels(const QPainter &painter) {
  if (painter.device() && painter.device()->devicePixelRatioF() != 1.0) return false;
  const QTransform t = painter.deviceTransform();
  return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) &&
         t.dy() == std::round(t.dy());
}

bool keptImageFits(const QPainter &painter, const QRectF &rect) {
  // A faded panel fades each layer on its own, as the shape-by-shape path does.
  if (painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      painter.opacity() != 1.0 || !landsOnWholePixels(painter))
    return false;
  const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
  return whole(rect.x()) && whole(rect.y()) && whole(rect.width()) && whole(rect.height());
}

void drawPixmapInBands(QPainter &painter, const QRect &target, const QPixmap &pixmap,
                       const QRect &source) {
  // Also keeps the division below from a zero height.
  if (target.isEmpty() || source.isEmpty()) return;
  const double scale = double(target.height()) / source.height();
  for (int top = 0; top < source.height(); top += kBandRows) {
    const int rows = std::min(kBandRows, source.height() - top);
    const QRectF from(source.x(), source.y() + top, source.width(), rows);
    const QRectF to(target.x(), target.y() + top * scale, target.width(), rows * scale);
    painter.drawPixmap(to, pixmap, from);
  }
}
