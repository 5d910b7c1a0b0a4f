/*
 * Renders soft shadows of rounded rectangles and keeps them for reuse. A request runs from paint
 * through shadowFor to makeShadow, which looks in the cache, then among images prepared on other
 * threads, and only then renders; big shadows are widened or stretched from a small prototype, as
 * blurring is the costly step. Prepared work runs with a ShadowCache of its own, so it doesn't
 * share this one's tables. Preparing has to come early: prepareShadow does nothing after the first
 * shadowFor, and preparePanel starts work once per cache.
 */
#include "design/shadow_cache.h"

#include "design/blur.h"
#include "design/image_bands.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Length of a tile along the direction in which its pixels repeat; the picture doesn't depend on
// it.
constexpr int kMiddleTile = 32;

// Allows for the tiny errors of floating-point sums, which an exact comparison would take for
// fractions.
bool wholePixels(double value) {
  return std::abs(value - std::round(value)) < 1e-9;
}

// The tiles are made in logical pixels without a ratio of their own, so they match the target one
// to one only at a ratio of 1 and on whole coordinates.
bool onPixels(const QRectF &rect, qreal dpr) {
  return dpr == 1.0 && wholePixels(rect.x()) && wholePixels(rect.y()) &&
         wholePixels(rect.width()) && wholePixels(rect.height());
}

// `prototype` widened to `size` device pixels: its columns and rows up to the middle as they
// are, the middle one repeated, the rest shifted out. Exact where the prototype's middle lies
// beyond the corners' and the blur's reach, as every row and column there is the same.
QImage widened(const QImage &prototype, const QSize &size) {
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  // Widening 10 columns to 16 gives a cut of 5 and a growth of 6: columns 0 to 4 stay, 5 to 10
  // repeat column 5, and the old 5 to 9 move to 11 to 15. The new size must not be smaller than
  // the prototype, or the growth would be negative.
  const int cutX = prototype.width() / 2, cutY = prototype.height() / 2;
  const int growX = size.width() - prototype.width(), growY = size.height() - prototype.height();
  for (int y = 0; y < size.height(); ++y) {
    const int from = y < cutY ? y : (y < cutY + growY ? cutY : y - growY);
    const auto *in = reinterpret_cast<const QRgb *>(prototype.constScanLine(from));
    auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
    std::copy(in, in + cutX, line);
    std::fill(line + cutX, line + cutX + growX, in[cutX]);
    std::copy(in + cutX, in + prototype.width(), line + cutX + growX);
  }
  return out;
}

}  // namespace

// Draws the spread shape and blurs it all, so the cost grows with the area. The offset is left
// out, as it only moves the finished image. A shape of 100 by 40 with sigma 4 gets a margin of 12
// and an image of 124 by 64 logical pixels.
QImage wholeShadow(const QSizeF &size, double radius, const ShadowSpec &spec, qreal dpr) {
  const QSizeF shape(size.width() + 2 * spec.spread, size.height() + 2 * spec.spread);
  const double sigma = shadowSigma(spec.blurRadius);
  const int margin = static_cast<int>(std::ceil(sigma * 3));
  // Limits the corner to half the shorter side: a pill radius on a shape 40 high becomes 20.
  const double r = std::min(radius, std::min(shape.width(), shape.height()) / 2);
  QImage image((QSizeF(shape.width() + 2 * margin, shape.height() + 2 * margin) * dpr).toSize(),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(dpr);
  paintInBands(image, [&](QPainter &p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(spec.colour);
    p.drawRoundedRect(QRectF(margin, margin, shape.width(), shape.height()), r, r);
  });
  // The blur works on device pixels, so sigma grows with the ratio.
  blurImage(image, sigma * dpr);
  image.setDevicePixelRatio(dpr);
  return image;
}

PanelPieces slicePanel(const PanelLayers &layers) {
  return {sliceColumns(layers.shadows), layers.shadowsAt, sliceColumns(layers.face),
          sliceColumns(layers.mask),    layers.wholeFrom, layers.wholeTo};
}

// Widens the layers by their stored width alone, without rendering. A layer with no image is
// passed over; one that isn't sliced has no middle to lengthen, so the result is none. The pieces
// come by value, so the caller's own are untouched by a widening that stops halfway.
std::optional<PanelPieces> widenPanel(PanelPieces pieces, int extra) {
  if (extra <= 0) return pieces;
  for (ColumnSlices *layer : {&pieces.shadows, &pieces.face, &pieces.mask}) {
    if (layer->ends.isNull()) continue;
    if (!layer->sliced()) return std::nullopt;
    layer->width += extra;
  }
  return pieces;
}

// Equal looks have to give equal hashes, so a field may be added here only if the comparison of
// looks covers it too.
size_t qHash(const PanelLook &look, size_t seed) {
  return qHashMulti(seed, look.size.width(), look.size.height(), look.radius, look.fill,
                    look.sheenTop, look.borderTop, look.borderBottom, look.shadow, look.shadows,
                    look.solid);
}

// Starts at most one background job in the cache's life; later calls are ignored, also for a
// different look and after the result was taken. Dropping the future of an unfinished job waits
// for it to end.
void ShadowCache::preparePanel(const PanelLook &look,
                               std::function<PanelPieces(ShadowCache &)> make) {
  if (m_preparedOnce || m_panels.find(look)) return;
  m_preparedOnce = true;
  m_preparedLook = look;
  m_prepared = std::make_shared<std::future<PanelPieces>>(
      std::async(std::launch::async, [make = std::move(make)] {
        ShadowCache own;
        return make(own);
      }));
}

std::optional<PanelPieces> ShadowCache::takePrepared(const PanelLook &look) {
  if (!m_prepared || !(m_preparedLook == look)) return std::nullopt;
  // Blocks until the job is done. A std::future gives its result once, which is why it is dropped
  // right after; a request for another look leaves it waiting.
  PanelPieces pieces = m_prepared->get();
  m_prepared.reset();
  return pieces;
}

namespace {
// Where a shadow of a rounded rectangle is kept: its shape, corner, blur, colour and density.
QString shadowKey(const QSizeF &shape, double r, double sigma, const QColor &colour, qreal dpr) {
  // Uses the shape after spread and the limited radius, so 100 by 40 with spread 2 and 104 by 44
  // without share one image if the rest agrees. The offset isn't part of the key because it
  // doesn't change the pixels.
  return QStringLiteral("%1x%2|%3|%4|%5|%6")
      .arg(shape.width())
      .arg(shape.height())
      .arg(r)
      .arg(sigma)
      .arg(colour.rgba(), 8, 16)
      .arg(dpr);
}
}  // namespace

void ShadowCache::prepareShadow(const QSizeF &size, double radius, const ShadowSpec &spec,
                                qreal dpr) {
  const QSizeF shape(size.width() + 2 * spec.spread, size.height() + 2 * spec.spread);
  if (m_shadowAsked || spec.colour.alpha() == 0 || shape.width() <= 0 || shape.height() <= 0)
    return;
  // Shape, radius and sigma must be worked out as in makeShadow, or the key would differ and the
  // prepared image would never be found.
  const double r = std::min(radius, std::min(shape.width(), shape.height()) / 2);
  const QString key = shadowKey(shape, r, shadowSigma(spec.blurRadius), spec.colour, dpr);
  if (m_cache.find(key) || m_preparedShadows.contains(key)) return;
  // The lambda copies its arguments, as the thread may still need them after this call has
  // returned. Its cache ends with the job, so the result itself isn't kept there.
  m_preparedShadows.insert(
      key, std::async(std::launch::async, [=] {
             ShadowCache own;
             return own.makeShadow(size, radius, spec, dpr, false).image;
           }).share());
}

ShadowImage ShadowCache::shadowFor(const QSizeF &size, double radius, const ShadowSpec &spec,
                                   qreal dpr, bool keep) {
  // Marks that painting has begun. Background jobs and the prototype's recursion call makeShadow
  // directly and leave the mark alone.
  m_shadowAsked = true;
  return makeShadow(size, radius, spec, dpr, keep);
}

ShadowImage ShadowCache::makeShadow(const QSizeF &size, double radius, const ShadowSpec &spec,
                                    qreal dpr, bool keep) {
  const QSizeF shape(size.width() + 2 * spec.spread, size.height() + 2 * spec.spread);
  // A fully transparent colour or an empty shape gives a null image, which the paint methods test
  // for before drawing.
  if (spec.colour.alpha() == 0 || shape.width() <= 0 || shape.height() <= 0) return {};
  const double sigma = shadowSigma(spec.blurRadius);
  const int margin = static_cast<int>(std::ceil(sigma * 3));
  const double r = std::min(radius, std::min(shape.width(), shape.height()) / 2);
  const QString key = shadowKey(shape, r, sigma, spec.colour, dpr);
  const QImage *kept = m_cache.find(key);
  QImage image = kept ? *kept : QImage();
  if (image.isNull()) {
    if (auto prepared = m_preparedShadows.find(key); prepared != m_preparedShadows.end()) {
      // Waits if the job is still running, then copies the image before the entry that holds it is
      // erased.
      image = prepared->get();
      m_preparedShadows.erase(prepared);
      if (keep) m_cache.insert(key, image);
    }
  }
  if (image.isNull()) {
    const QSizeF logical(shape.width() + 2 * margin, shape.height() + 2 * margin);
    // Blurring costs by area: a large panel's shadow is its small prototype's (the same
    // corners, the middle beyond both corners' and the blur's reach) with the middle widened.
    const double edge = r + margin + 2;
    // With a radius of 12 and a margin of 12 the edge is 26 and the prototype 56, so a shape 400
    // wide is blurred at 56. A shape already that small is its own prototype.
    const QSizeF prototype(std::min(shape.width(), 2 * edge + 4),
                           std::min(shape.height(), 2 * edge + 4));
    // Widening repeats whole device pixels, so a fractional size on either side means rendering
    // the full shadow instead.
    const bool onPixels = wholePixels(shape.width() * dpr) && wholePixels(shape.height() * dpr) &&
                          wholePixels(margin * dpr) && wholePixels(prototype.width() * dpr) &&
                          wholePixels(prototype.height() * dpr);
    if (onPixels && prototype != shape) {
      // The recursive call adds the spread again, so it is taken off first: 56 with a spread of 2
      // is passed as 52. That call finds its shape equal to its prototype and renders it, which
      // ends the recursion.
      const QSizeF unspread(prototype.width() - 2 * spec.spread,
                            prototype.height() - 2 * spec.spread);
      // The prototype is kept whatever the caller asked for, so other large sizes with the same
      // look can be widened from it.
      image = widened(makeShadow(unspread, r, spec, dpr, true).image, (logical * dpr).toSize());
    } else {
      image = wholeShadow(size, radius, spec, dpr);
      // Counts full blurs only; hits, prepared images and widened shadows don't add to it.
      ++m_renders;
    }
    image.setDevicePixelRatio(dpr);
    if (keep) m_cache.insert(key, image);
  }
  // The origin is where the image goes relative to the rectangle's top left: spread 2, margin 12
  // and an offset of 4 downwards give (-14, -10).
  return {image, QPointF(-spec.spread, -spec.spread) + spec.offset - QPointF(margin, margin)};
}

void ShadowCache::paint(QPainter &painter, const QRectF &rect, double radius,
                        const ShadowSpec &spec) {
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  // Above this size the image is never made whole; a stretched prototype serves all long panels of
  // the same look, with no cache entry for each size.
  if (rect.width() > kStretchedShadowFrom || rect.height() > kStretchedShadowFrom) {
    paintStretched(painter, rect, radius, spec, dpr);
    return;
  }
  const ShadowImage shadow = shadowFor(rect.size(), radius, spec, dpr);
  if (shadow.image.isNull()) return;
  drawImageInBands(painter, rect.topLeft() + shadow.origin, shadow.image);
}

// Takes the stretched path at any size and fills the middle as one flat colour.
void ShadowCache::paintSliced(QPainter &painter, const QRectF &rect, double radius,
                              const ShadowSpec &spec) {
  paintStretched(painter, rect, radius, spec,
                 painter.device() ? painter.device()->devicePixelRatioF() : 1.0, true);
}

QImage ShadowCache::stretchedTile(const QImage &image, const QRectF &source, bool alongY,
                                  QPainter::RenderHints hints) {
  // The image's cache key changes with its pixels, so a tile can't be mistaken for one of another
  // image. The render hints belong in the key because they affect how the stretch is filtered.
  const QString key = QStringLiteral("%1|%2,%3,%4,%5|%6|%7")
                          .arg(image.cacheKey())
                          .arg(source.x())
                          .arg(source.y())
                          .arg(source.width())
                          .arg(source.height())
                          .arg(alongY)
                          .arg(int(hints));
  if (const QImage *kept = m_tiles.find(key)) return *kept;
  // Along y the tile keeps the source's width and is 32 high; otherwise it is 32 wide and keeps
  // the height.
  const QSize size =
      alongY ? QSize(int(source.width()), kMiddleTile) : QSize(kMiddleTile, int(source.height()));
  QImage tile(size, QImage::Format_ARGB32_Premultiplied);
  tile.fill(Qt::transparent);
  {
    // Stretched as the panel's own paint would, so its pixels are that paint's.
    QPainter on(&tile);
    on.setRenderHints(hints);
    on.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image, source);
  }
  // The painter's block has closed by now, so drawing has finished before the cache takes its
  // copy.
  m_tiles.insert(key, tile);
  return tile;
}

void ShadowCache::paintStretched(QPainter &painter, const QRectF &rect, double radius,
                                 const ShadowSpec &spec, qreal dpr, bool fillMiddle) {
  // Away from the corners (radius plus the blur's reach) a shadow's cross-section is the same
  // all along a side: a short shadow of the same corners, its middle stretched, is the same.
  const double sigma = shadowSigma(spec.blurRadius);
  // Uses the radius as given. With a very large one the prototype is simply the whole rectangle
  // and nothing is stretched.
  const double edge = radius + std::ceil(sigma * 3) + 2;
  const QSizeF prototype(std::min(rect.width(), 2 * edge + 4),
                         std::min(rect.height(), 2 * edge + 4));
  const ShadowImage shadow = shadowFor(prototype, radius, spec, dpr);
  if (shadow.image.isNull()) return;
  const QImage &image = shadow.image;
  const QSizeF grow(rect.width() - prototype.width(), rect.height() - prototype.height());
  // Device-pixel cuts through the constant middle of the prototype.
  const int cutX = image.width() / 2;
  const int cutY = image.height() / 2;
  const double left = cutX / dpr;
  const double top = cutY / dpr;
  const QPointF origin = rect.topLeft() + shadow.origin;
  const double xs[] = {0, left, left + grow.width()};
  const double ys[] = {0, top, top + grow.height()};
  // Source cuts in device pixels: an image 80 wide splits into columns 0 to 39, the single column
  // 40, and 41 to 79.
  const int sx[] = {0, cutX, cutX + 1};
  const int sy[] = {0, cutY, cutY + 1};
  const int sw[] = {cutX, 1, image.width() - cutX - 1};
  const int sh[] = {cutY, 1, image.height() - cutY - 1};
  const double tw[] = {left, grow.width() + 1 / dpr, sw[2] / dpr};
  const double th[] = {top, grow.height() + 1 / dpr, sh[2] / dpr};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      if (sw[column] <= 0 || sh[row] <= 0 || tw[column] <= 0 || th[row] <= 0) continue;
      const QRectF target(origin.x() + xs[column], origin.y() + ys[row], tw[column], th[row]);
      if (row == 1 && column == 1) {
        if (fillMiddle) {
          // The stored pixel is premultiplied while QColor expects plain components, so it is
          // converted before the fill.
          const QRgb middle = image.pixel(sx[1], sy[1]);
          if (qAlpha(middle) > 0)
            painter.fillRect(target, QColor::fromRgba(qUnpremultiply(middle)));
        } else if (!onPixels(target, dpr)) {
          painter.drawImage(target, image, QRectF(sx[1], sy[1], 1, 1));
        } else if (const QRgb middle =
                       reinterpret_cast<const QRgb *>(image.constScanLine(sy[1]))[sx[1]];
                   qAlpha(middle) > 0) {
          // One pixel stretched is that pixel everywhere: blended from a tile of it as it is,
          // the same pixels, rather than sampled through the filter at every pixel of a long
          // panel.
          QImage tile(kMiddleTile, kMiddleTile, QImage::Format_ARGB32_Premultiplied);
          // Filling with a raw value stores it unchanged, so the premultiplied pixel needs no
          // conversion here.
          tile.fill(middle);
          painter.fillRect(target, QBrush(tile));
        }
        continue;
      }
      const QRectF source(sx[column], sy[row], sw[column], sh[row]);
      // True for the four sides: corners have neither index at 1, and the middle has already left
      // the loop.
      if ((row == 1) != (column == 1) && onPixels(target, dpr)) {
        // A side stretched from one row (or column) of the prototype comes out as one row
        // repeated however long the panel is: that row is drawn once and tiled, not sampled
        // through the filter at every pixel of a long panel.
        QBrush tiles(stretchedTile(image, source, row == 1, painter.renderHints()));
        // Brush tiles are laid from the painter's origin, not the target's corner; the shift makes
        // the first tile start exactly at the side.
        tiles.setTransform(QTransform::fromTranslate(target.x(), target.y()));
        painter.fillRect(target, tiles);
        continue;
      }
      // Corners come here, as do sides off the pixel grid, whose soft edges need the painter's own
      // sampling.
      painter.drawImage(target, image, source);
    }
}

// Counts 1.5 sigma of reach, half the margin makeShadow gives its images. With sigma 4, no spread
// and an offset of 4 downwards the extent is 6: 2 above, 10 below and 6 at each side. A large
// negative spread or offset leaves zero, never a negative margin.
QMarginsF shadowRoom(const ShadowSpec &spec) {
  const double extent = std::max(0.0, 1.5 * shadowSigma(spec.blurRadius) + spec.spread);
  auto side = [extent](double shift) { return std::ceil(std::max(0.0, extent + shift)); };
  return QMarginsF(side(-spec.offset.x()), side(-spec.offset.y()), side(spec.offset.x()),
                   side(spec.offset.y()));
}
