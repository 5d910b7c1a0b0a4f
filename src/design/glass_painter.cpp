#include "design/glass_painter.h"

#include "design/blur.h"
#include "design/colour_math.h"
#include "design/glass_palette.h"
#include "design/image_bands.h"
#include "design/shadow_cache.h"

#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

QColor glassFillFor(const GlassPalette &p, const GlassStyle &style, GlassQuality quality) {
  const bool solid = quality == GlassQuality::solid;
  QColor fill = solid && style.onPanel                             ? p.background
                : solid                                            ? p.solidSurface
                : quality == GlassQuality::reduced || style.strong ? p.glassFillStrong
                                                                   : p.glassFill;
  if (style.tint) fill = compositeOver(withAlpha(*style.tint, style.tintOpacity), fill);
  return fill;
}

namespace {

// Columns of a narrow-painted panel's middle beyond its corners and shadows, so every layer
// keeps a run long enough to be cut out and grown.
constexpr int kNarrowPanelRun = 80;

// A premultiplied pixel scaled by `alpha` / 255, rounded as the raster engine rounds.
inline QRgb scaledPixel(QRgb x, uint alpha) {
  uint t = (x & 0xff00ff) * alpha;
  t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
  t &= 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * alpha;
  x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
  x &= 0xff00ff00;
  return x | t;
}

constexpr double kKeptWideRowWidth = 4096;
constexpr double kKeptWideRowHeight = 256;

QColor sheenTopFor(const GlassPalette &p, const QColor &fill) {
  const double sheen = p.isDark() ? tokens::opacity::sheenDark : tokens::opacity::sheenLight;
  return compositeOver(withAlpha(p.borderTop, sheen), fill);
}

// A panel's fill with its sheen and the hairline, inside `area`, shape by shape.
void paintFaceShapes(QPainter &on, const QRectF &area, double radius, bool solid,
                     const QColor &fill, const QColor &sheenTop, const GlassPalette &p) {
  QPainterPath shape;
  shape.addRoundedRect(area, radius, radius);
  on.setPen(Qt::NoPen);
  if (solid) {
    on.setBrush(fill);
  } else {
    QLinearGradient g(area.center().x(), area.top(), area.center().x(), area.bottom());
    g.setColorAt(0, sheenTop);
    g.setColorAt(tokens::opacity::sheenStop, fill);
    g.setColorAt(1, fill);
    on.setBrush(g);
  }
  on.drawPath(shape);
  // Hairline, fading from top to bottom; at solid an outline that shows on a flat page.
  const double lineWidth = solid ? tokens::size::solidOutline : 1;
  const QRectF line = area.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
  QLinearGradient stroke(line.center().x(), line.top(), line.center().x(), line.bottom());
  stroke.setColorAt(0, p.borderTop);
  stroke.setColorAt(1, p.borderBottom);
  on.setPen(solid ? QPen(p.solidOutline(), lineWidth) : QPen(QBrush(stroke), 1));
  on.setBrush(Qt::NoBrush);
  const double lineRadius = std::max(0.0, radius - lineWidth / 2);
  on.drawRoundedRect(line, lineRadius, lineRadius);
}

// The backdrop as a texture filling the panel's shape in `area`.
void paintBackdropShape(QPainter &on, const QRectF &area, double radius, const Backdrop &behind) {
  QPainterPath shape;
  shape.addRoundedRect(area, radius, radius);
  const double sx = area.width() / behind.source.width();
  const double sy = area.height() / behind.source.height();
  QBrush texture(behind.image);
  texture.setTransform(QTransform(sx, 0, 0, sy, area.x() - behind.source.x() * sx,
                                  area.y() - behind.source.y() * sy));
  on.setPen(Qt::NoPen);
  on.setBrush(texture);
  on.drawPath(shape);
}

// One row of the backdrop's pixels cut to the shape by the mask's row `y`. Where the mask's
// middle repeats one value it is read once for the run.
void cutToMask(QRgb *line, const ColumnSlices &mask, int y) {
  const auto *cut = reinterpret_cast<const QRgb *>(mask.ends.constScanLine(y));
  auto apply = [line](int from, int to, const QRgb *alphas) {
    for (int x = from; x < to; ++x) {
      const uint alpha = qAlpha(alphas[x - from]);
      if (alpha != 255) line[x] = alpha ? scaledPixel(line[x], alpha) : 0;
    }
  };
  apply(0, mask.left, cut);
  if (mask.run() == 0) return;
  const int runTo = mask.left + mask.run();
  const uint alpha = qAlpha(cut[mask.left]);
  if (alpha == 0)
    std::fill(line + mask.left, line + runTo, 0u);
  else if (alpha != 255)
    for (int x = mask.left; x < runTo; ++x) line[x] = scaledPixel(line[x], alpha);
  apply(runTo, mask.width, cut + mask.left + 1);
}

}  // namespace

PanelPieces panelPieces(const QSize &size, double radius, const GlassStyle &style,
                        const GlassPalette &p, GlassQuality quality, ShadowCache &shadows,
                        bool narrowed) {
  const bool solid = quality == GlassQuality::solid;
  const QList<ShadowSpec> shadowSpecs = glassShadows(style, p, quality);
  const QColor fill = glassFillFor(p, style, quality);
  const QColor sheenTop = sheenTopFor(p, fill);
  auto paintFace = [&](QPainter &on, const QRectF &area) {
    paintFaceShapes(on, area, radius, solid, fill, sheenTop, p);
  };
  // The layers painted at `built`, a width up to the panel's.
  auto layersAt = [&](const QSize &built) {
    PanelLayers made;
    QList<ShadowImage> parts;
    QRectF bounds;
    for (const ShadowSpec &spec : shadowSpecs) {
      // Only its small prototype is kept: the panel keeps the whole in its own layer.
      const ShadowImage part = shadows.shadowFor(QSizeF(built), radius, spec, 1.0, false);
      if (part.image.isNull()) continue;
      parts << part;
      bounds |= QRectF(part.origin, QSizeF(part.image.size()));
    }
    if (!parts.isEmpty()) {
      made.shadows = QImage(bounds.size().toSize(), QImage::Format_ARGB32_Premultiplied);
      made.shadows.fill(Qt::transparent);
      QPainter on(&made.shadows);
      for (const ShadowImage &part : parts)
        on.drawImage(part.origin - bounds.topLeft(), part.image);
      made.shadowsAt = bounds.topLeft();
    }
    made.face = QImage(built, QImage::Format_ARGB32_Premultiplied);
    made.face.fill(Qt::transparent);
    {
      QPainter on(&made.face);
      on.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
      paintFace(on, QRectF(QPointF(0, 0), QSizeF(built)));
    }
    made.mask = QImage(built, QImage::Format_ARGB32_Premultiplied);
    made.mask.fill(Qt::transparent);
    {
      QPainter on(&made.mask);
      on.setRenderHint(QPainter::Antialiasing);
      on.setPen(Qt::NoPen);
      on.setBrush(Qt::black);
      on.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(built)), radius, radius);
    }
    // The rows between the corners, where the shape covers the whole width.
    auto whole = [&](int y) {
      const auto *line = reinterpret_cast<const QRgb *>(made.mask.constScanLine(y));
      return std::all_of(line, line + built.width(), [](QRgb px) { return qAlpha(px) == 255; });
    };
    made.wholeFrom = 0;
    while (made.wholeFrom < built.height() && !whole(made.wholeFrom)) ++made.wholeFrom;
    made.wholeTo = built.height();
    while (made.wholeTo > made.wholeFrom && !whole(made.wholeTo - 1)) --made.wholeTo;
    return made;
  };
  // A wide panel's columns between its corners and its shadows' reach are all alike:
  // its layers are painted narrower and their middle runs grown to its width, so no
  // layer as wide as the panel is painted, blurred or held on the way.
  double reach = radius;
  for (const ShadowSpec &spec : shadowSpecs)
    reach = std::max(reach, radius + std::ceil(shadowSigma(spec.blurRadius) * 3) +
                                std::abs(spec.spread) + std::abs(spec.offset.x()));
  const int narrow = 2 * static_cast<int>(std::ceil(reach)) + kNarrowPanelRun;
  if (narrowed && size.width() > narrow) {
    if (std::optional<PanelPieces> grown =
            widenPanel(slicePanel(layersAt(QSize(narrow, size.height()))), size.width() - narrow))
      return *grown;
  }
  return slicePanel(layersAt(size));
}

namespace {

// A wide but low panel (a row of a full-width list) keeps its layers too: its height does not
// grow with the list, and painting it shape by shape costs each frame.
bool keptPanel(const QRectF &rect) {
  return (rect.width() <= kStretchedShadowFrom && rect.height() <= kStretchedShadowFrom) ||
         (rect.width() <= kKeptWideRowWidth && rect.height() <= kKeptWideRowHeight);
}

PanelLook panelLook(const QSize &size, double radius, const QColor &fill, const QColor &sheenTop,
                    const GlassPalette &p, int shadows, bool solid) {
  return PanelLook{size,
                   radius,
                   fill.rgba(),
                   sheenTop.rgba(),
                   p.borderTop.rgba(),
                   p.borderBottom.rgba(),
                   p.shadow.rgba(),
                   shadows,
                   solid};
}

}  // namespace

void prepareGlass(const QRectF &rect, const GlassStyle &style, const GlassPalette &p,
                  GlassQuality quality, ShadowCache &shadows, qreal dpr) {
  const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
  // Only what `paintGlass` would paint from kept layers: whole pixels, one per device pixel.
  // Checked first, as every surface sized before its first frame asks.
  if (!shadows.preparesPanels() || rect.isEmpty() || dpr != 1.0 || !keptPanel(rect) ||
      !whole(rect.x()) || !whole(rect.y()) || !whole(rect.width()) || !whole(rect.height()))
    return;
  const double radius = std::min(style.radius, std::min(rect.width(), rect.height()) / 2);
  const QSize size = rect.size().toSize();
  const QColor fill = glassFillFor(p, style, quality);
  const PanelLook look =
      panelLook(size, radius, fill, sheenTopFor(p, fill), p,
                int(glassShadows(style, p, quality).size()), quality == GlassQuality::solid);
  shadows.preparePanel(look, [size, radius, style, p, quality](ShadowCache &own) {
    return panelPieces(size, radius, style, p, quality, own);
  });
}

void paintGlass(QPainter &painter, const QRectF &rect, const GlassStyle &style,
                const GlassPalette &p, GlassQuality quality, ShadowCache &shadows,
                const BackdropSource &backdrop, GlassPaint how) {
  if (rect.isEmpty()) return;
  const bool solid = quality == GlassQuality::solid;
  const double radius = std::min(style.radius, std::min(rect.width(), rect.height()) / 2);
  // What lies beneath, taken before the panel's own shadows land on it; half the sigma at
  // reduced.
  Backdrop behind;
  if (style.frosted && !solid && backdrop) {
    const double sigma = quality == GlassQuality::reduced ? style.blur / 2 : style.blur;
    behind = backdrop(sigma, painter);
  }
  const bool hasBackdrop = !behind.image.isNull() && !behind.source.isEmpty();
  const QList<ShadowSpec> shadowSpecs = glassShadows(style, p, quality);
  const QColor fill = glassFillFor(p, style, quality);
  const QColor sheenTop = sheenTopFor(p, fill);

  // The panel's fill with its sheen and the hairline, inside `area`.
  auto paintFace = [&](QPainter &on, const QRectF &area) {
    paintFaceShapes(on, area, radius, solid, fill, sheenTop, p);
  };

  if (how == GlassPaint::layered && keptPanel(rect) && keptImageFits(painter, rect)) {
    // Shadows, backdrop and face as kept images: a frame only copies and blends them.
    const QSize size = rect.size().toSize();
    const PanelLook look =
        panelLook(size, radius, fill, sheenTop, p, int(shadowSpecs.size()), solid);
    const PanelPieces layers =
        shadows.panel(look, [&] { return panelPieces(size, radius, style, p, quality, shadows); });
    paintPanelLayers(painter, rect, radius, layers, behind);
    return;
  }

  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  // Shadows, behind everything and outside the clip.
  for (const ShadowSpec &spec : shadowSpecs) shadows.paint(painter, rect, radius, spec);
  // Frosted backdrop, clipped to the panel: filling the shape with the backdrop as a texture
  // clips it with one anti-aliased fill, far cheaper than a clip path.
  if (hasBackdrop) paintBackdropShape(painter, rect, radius, behind);
  paintFace(painter, rect);
  painter.restore();
}

void paintPanelLayers(QPainter &painter, const QRectF &rect, double radius,
                      const PanelPieces &layers, const Backdrop &behind) {
  const QSize size = rect.size().toSize();
  const QPointF at = rect.topLeft();
  const bool hasBackdrop = !behind.image.isNull() && !behind.source.isEmpty();
  const bool unscaled = hasBackdrop && std::abs(behind.source.width() - rect.width()) < 1e-6 &&
                        std::abs(behind.source.height() - rect.height()) < 1e-6;
  const QPointF from = behind.source.topLeft();
  const bool copied = unscaled && std::abs(from.x() - std::round(from.x())) < 1e-6 &&
                      std::abs(from.y() - std::round(from.y())) < 1e-6;
  // Between the corners an opaque backdrop covers whatever lies beneath: it goes straight
  // onto the target and the face over it, the same pixels without a panel in between, and
  // the shadow is not blended where the backdrop will cover it.
  const QRect middle(0, layers.wholeFrom, size.width(), layers.wholeTo - layers.wholeFrom);
  const bool straight = copied && behind.opaque && !middle.isEmpty();
  if (!layers.shadows.ends.isNull()) {
    const QPointF shadowAt = at + layers.shadowsAt;
    const QRect all(0, 0, layers.shadows.width, layers.shadows.ends.height());
    const QPoint toShadow = -layers.shadowsAt.toPoint();
    const QRect under = middle.translated(toShadow) & all;
    if (straight && !under.isEmpty()) {
      // The panel covers the shadow wherever its shape is whole: the middle rows, and above
      // and below them the mask's repeated columns as far as they stay whole.
      QRect run = middle;
      if (layers.mask.run() > 0) {
        const auto alpha = [&](int y) {
          return qAlpha(
              reinterpret_cast<const QRgb *>(layers.mask.ends.constScanLine(y))[layers.mask.left]);
        };
        int top = middle.top();
        while (top > 0 && alpha(top - 1) == 255) --top;
        int bottom = middle.bottom() + 1;
        while (bottom < size.height() && alpha(bottom) == 255) ++bottom;
        run = QRect(layers.mask.left, top, layers.mask.run(), bottom - top);
      }
      const QRect cross = run.translated(toShadow) & all;
      const QRect parts[] = {
          QRect(all.left(), all.top(), all.width(), cross.top() - all.top()),
          QRect(all.left(), cross.top(), cross.left() - all.left(), under.top() - cross.top()),
          QRect(cross.right() + 1, cross.top(), all.right() - cross.right(),
                under.top() - cross.top()),
          QRect(all.left(), under.top(), under.left() - all.left(), under.height()),
          QRect(under.right() + 1, under.top(), all.right() - under.right(), under.height()),
          QRect(all.left(), under.bottom() + 1, cross.left() - all.left(),
                cross.bottom() - under.bottom()),
          QRect(cross.right() + 1, under.bottom() + 1, all.right() - cross.right(),
                cross.bottom() - under.bottom()),
          QRect(all.left(), cross.bottom() + 1, all.width(), all.bottom() - cross.bottom()),
      };
      for (const QRect &part : parts)
        if (!part.isEmpty())
          drawColumnSlices(painter, shadowAt + QPointF(part.topLeft()), layers.shadows, part);
    } else {
      drawColumnSlices(painter, shadowAt, layers.shadows, all);
    }
  }
  const QRect whole(QPoint(0, 0), size);
  if (!hasBackdrop) {
    drawColumnSlices(painter, at, layers.face, whole);
    return;
  }
  if (copied) {
    const QPoint origin = from.toPoint();
    // The backdrop is already at the panel's scale: its pixels cut to the shape, rows
    // `top` to `bottom`, the face over them, blended as one.
    auto composed = [&](int top, int bottom) {
      if (bottom <= top) return;
      QImage panel =
          behind.image.copy(QRect(origin + QPoint(0, top), QSize(size.width(), bottom - top)))
              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
      for (int y = top; y < bottom; ++y)
        cutToMask(reinterpret_cast<QRgb *>(panel.scanLine(y - top)), layers.mask, y);
      {
        QPainter on(&panel);
        drawColumnSlices(on, QPointF(0, 0), layers.face, QRect(0, top, size.width(), bottom - top));
      }
      drawImageInBands(painter, at + QPointF(0, top), panel);
    };
    if (straight) {
      composed(0, middle.top());
      // Opaque pixels over anything are themselves: copied, not blended.
      const QPainter::CompositionMode mode = painter.compositionMode();
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      drawImageInBands(painter, at + QPointF(0, middle.top()), behind.image,
                       middle.translated(origin));
      painter.setCompositionMode(mode);
      drawColumnSlices(painter, at + QPointF(0, middle.top()), layers.face, middle);
      composed(middle.bottom() + 1, size.height());
    } else {
      composed(0, size.height());
    }
    return;
  }
  QImage panel(size, QImage::Format_ARGB32_Premultiplied);
  panel.fill(Qt::transparent);
  {
    QPainter on(&panel);
    on.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paintBackdropShape(on, QRectF(QPointF(0, 0), rect.size()), radius, behind);
    drawColumnSlices(on, QPointF(0, 0), layers.face, whole);
  }
  drawImageInBands(painter, at, panel);
}

void paintRoundedFill(QPainter &painter, const QRectF &rect, double radius, const QColor &colour,
                      ShadowCache &shadows, GlassPaint how) {
  if (rect.isEmpty()) return;
  if (how == GlassPaint::layered && painter.testRenderHint(QPainter::Antialiasing) &&
      keptImageFits(painter, rect)) {
    const QSize size = rect.size().toSize();
    const QImage fill =
        shadows.layer(QStringLiteral("fill|%1x%2|%3|%4")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(radius)
                          .arg(colour.rgba(), 8, 16),
                      [&] {
                        QImage image(size, QImage::Format_ARGB32_Premultiplied);
                        image.fill(Qt::transparent);
                        QPainter on(&image);
                        on.setRenderHint(QPainter::Antialiasing);
                        on.setPen(Qt::NoPen);
                        on.setBrush(colour);
                        on.drawRoundedRect(QRectF(QPointF(0, 0), rect.size()), radius, radius);
                        return image;
                      });
    drawImageInBands(painter, rect.topLeft(), fill);
    return;
  }
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawRoundedRect(rect, radius, radius);
  painter.restore();
}

QList<ShadowSpec> glassShadows(const GlassStyle &style, const GlassPalette &p,
                               GlassQuality quality) {
  QList<ShadowSpec> specs;
  if (!style.shadow) return specs;
  const bool solid = quality == GlassQuality::solid;
  if (style.frosted && !solid)
    specs << ShadowSpec{withAlpha(p.shadow, p.shadow.alphaF() * tokens::opacity::largeShadow),
                        QPointF(0, 6), 24, -6};
  specs << ShadowSpec{withAlpha(p.shadow, p.shadow.alphaF() * tokens::opacity::smallShadow),
                      QPointF(0, 1), 2, 0};
  return specs;
}

namespace {
// Rows painted at once: an anti-aliased edge makes a few spans a row, and Qt hands a fill of
// 96 spans or more to its threads.
constexpr int kGlassBandRows = 24;
}  // namespace

void paintGlassBand(QPainter &painter, const QRectF &rect, const QRect &visible,
                    const GlassStyle &style, const GlassPalette &p, GlassQuality quality,
                    ShadowCache &shadows) {
  if (rect.isEmpty()) return;
  const bool solid = quality == GlassQuality::solid;
  const double radius = std::min(style.radius, std::min(rect.width(), rect.height()) / 2);
  const QList<ShadowSpec> specs = glassShadows(style, p, quality);
  QRectF reach = rect;
  for (const ShadowSpec &spec : specs) reach |= rect + shadowRoom(spec);
  const QRect shown = reach.toAlignedRect() & visible;
  const QColor fill = glassFillFor(p, style, quality);
  const QColor sheenTop = sheenTopFor(p, fill);
  for (int top = shown.top(); top <= shown.bottom(); top += kGlassBandRows) {
    const QRect band(shown.left(), top, shown.width(),
                     std::min(kGlassBandRows, shown.bottom() + 1 - top));
    painter.save();
    painter.setClipRect(band, Qt::IntersectClip);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    for (const ShadowSpec &spec : specs) shadows.paintSliced(painter, rect, radius, spec);
    paintFaceShapes(painter, rect, radius, solid, fill, sheenTop, p);
    painter.restore();
  }
}

void paintSolidEdge(QPainter &painter, const QRectF &rect, double radius, const QColor &colour) {
  if (rect.isEmpty()) return;
  const double half = tokens::size::solidOutline / 2;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, tokens::size::solidOutline));
  painter.setBrush(Qt::NoBrush);
  const double r =
      std::max(0.0, std::min(radius, std::min(rect.width(), rect.height()) / 2) - half);
  painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), r, r);
  painter.restore();
}
