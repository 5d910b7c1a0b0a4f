#include "design/glass_painter.h"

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

QColor glassFillFor(const GlassPalette &p, const GlassStyle &style, GlassQuality quality) {
  QColor fill = quality == GlassQuality::solid                     ? p.solidSurface
                : quality == GlassQuality::reduced || style.strong ? p.glassFillStrong
                                                                   : p.glassFill;
  if (style.tint) fill = compositeOver(withAlpha(*style.tint, style.tintOpacity), fill);
  return fill;
}

namespace {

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

// The colours and shape that make a panel's face; its layers are kept under this key.
QString glassFaceKey(const QSize &size, double radius, const QColor &top, const QColor &fill,
                     const GlassPalette &p, bool solid) {
  return QStringLiteral("face|%1x%2|%3|%4|%5|%6|%7|%8")
      .arg(size.width())
      .arg(size.height())
      .arg(radius)
      .arg(top.rgba(), 8, 16)
      .arg(fill.rgba(), 8, 16)
      .arg(p.borderTop.rgba(), 8, 16)
      .arg(p.borderBottom.rgba(), 8, 16)
      .arg(solid);
}

// Whether `rect` lands on whole device pixels with nothing but a shift: then the panel can be
// put together from kept layers and copied, which the raster engine does without handing
// work to its threads.
constexpr double kKeptWideRowWidth = 4096;
constexpr double kKeptWideRowHeight = 256;

bool glassLandsOnPixels(const QPainter &painter, const QRectF &rect) {
  // A faded panel fades each layer on its own, as the shape-by-shape path does.
  if (painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      painter.opacity() != 1.0 || !landsOnWholePixels(painter))
    return false;
  auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
  return whole(rect.x()) && whole(rect.y()) && whole(rect.width()) && whole(rect.height());
}

}  // namespace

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
  QList<ShadowSpec> shadowSpecs;
  if (style.shadow) {
    if (style.frosted && !solid)
      shadowSpecs << ShadowSpec{
          withAlpha(p.shadow, p.shadow.alphaF() * tokens::opacity::largeShadow), QPointF(0, 6), 24,
          -6};
    shadowSpecs << ShadowSpec{withAlpha(p.shadow, p.shadow.alphaF() * tokens::opacity::smallShadow),
                              QPointF(0, 1), 2, 0};
  }
  const QColor fill = glassFillFor(p, style, quality);
  const double sheen = p.isDark() ? tokens::opacity::sheenDark : tokens::opacity::sheenLight;
  const QColor sheenTop = compositeOver(withAlpha(p.borderTop, sheen), fill);

  // The panel's fill with its sheen and the hairline, inside `area`.
  auto paintFace = [&](QPainter &on, const QRectF &area) {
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
    // Hairline, fading from top to bottom.
    const QRectF line = area.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient stroke(line.center().x(), line.top(), line.center().x(), line.bottom());
    stroke.setColorAt(0, p.borderTop);
    stroke.setColorAt(1, p.borderBottom);
    on.setPen(QPen(QBrush(stroke), 1));
    on.setBrush(Qt::NoBrush);
    const double lineRadius = std::max(0.0, radius - 0.5);
    on.drawRoundedRect(line, lineRadius, lineRadius);
  };
  // The backdrop as a texture filling the panel's shape.
  auto paintBackdrop = [&](QPainter &on, const QRectF &area) {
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
  };

  // A wide but low panel (a row of a full-width list) keeps its layers too: its height does
  // not grow with the list, and painting it shape by shape costs each frame.
  const bool keepable =
      (rect.width() <= kStretchedShadowFrom && rect.height() <= kStretchedShadowFrom) ||
      (rect.width() <= kKeptWideRowWidth && rect.height() <= kKeptWideRowHeight);
  if (how == GlassPaint::layered && keepable && glassLandsOnPixels(painter, rect)) {
    // Shadows, backdrop and face as kept images: a frame only copies and blends them.
    const QSize size = rect.size().toSize();
    const QPointF at = rect.topLeft();
    if (!shadowSpecs.isEmpty()) {
      QList<ShadowImage> parts;
      QRectF bounds;
      QString key =
          QStringLiteral("shadows|%1x%2|%3").arg(size.width()).arg(size.height()).arg(radius);
      for (const ShadowSpec &spec : shadowSpecs) {
        const ShadowImage part = shadows.shadowFor(rect.size(), radius, spec, 1.0);
        if (part.image.isNull()) continue;
        parts << part;
        bounds |= QRectF(part.origin, QSizeF(part.image.size()));
        key += QStringLiteral("|%1").arg(part.image.cacheKey());
      }
      if (!parts.isEmpty()) {
        const QImage all = shadows.layer(key, [&] {
          QImage image(bounds.size().toSize(), QImage::Format_ARGB32_Premultiplied);
          image.fill(Qt::transparent);
          QPainter on(&image);
          for (const ShadowImage &part : parts)
            on.drawImage(part.origin - bounds.topLeft(), part.image);
          return image;
        });
        drawImageInBands(painter, at + bounds.topLeft(), all);
      }
    }
    const QString faceKey = glassFaceKey(size, radius, sheenTop, fill, p, solid);
    const QImage face = shadows.layer(faceKey, [&] {
      QImage image(size, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter on(&image);
      on.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
      paintFace(on, QRectF(QPointF(0, 0), rect.size()));
      return image;
    });
    if (!hasBackdrop) {
      drawImageInBands(painter, at, face);
      return;
    }
    QImage panel;
    const bool unscaled = std::abs(behind.source.width() - rect.width()) < 1e-6 &&
                          std::abs(behind.source.height() - rect.height()) < 1e-6;
    const QPointF from = behind.source.topLeft();
    if (unscaled && std::abs(from.x() - std::round(from.x())) < 1e-6 &&
        std::abs(from.y() - std::round(from.y())) < 1e-6) {
      // The backdrop is already at the panel's scale: copy its pixels and cut the shape out.
      panel = behind.image.copy(QRect(from.toPoint(), size))
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
      const QImage mask = shadows.layer(
          QStringLiteral("mask|%1x%2|%3").arg(size.width()).arg(size.height()).arg(radius), [&] {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter on(&image);
            on.setRenderHint(QPainter::Antialiasing);
            on.setPen(Qt::NoPen);
            on.setBrush(Qt::black);
            on.drawRoundedRect(QRectF(QPointF(0, 0), rect.size()), radius, radius);
            return image;
          });
      for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(panel.scanLine(y));
        const auto *cut = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
          const uint alpha = qAlpha(cut[x]);
          if (alpha != 255) line[x] = alpha ? scaledPixel(line[x], alpha) : 0;
        }
      }
    } else {
      panel = QImage(size, QImage::Format_ARGB32_Premultiplied);
      panel.fill(Qt::transparent);
      QPainter on(&panel);
      on.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
      paintBackdrop(on, QRectF(QPointF(0, 0), rect.size()));
    }
    {
      QPainter on(&panel);
      drawImageInBands(on, QPointF(0, 0), face);
    }
    drawImageInBands(painter, at, panel);
    return;
  }

  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  // Shadows, behind everything and outside the clip.
  for (const ShadowSpec &spec : shadowSpecs) shadows.paint(painter, rect, radius, spec);
  // Frosted backdrop, clipped to the panel: filling the shape with the backdrop as a texture
  // clips it with one anti-aliased fill, far cheaper than a clip path.
  if (hasBackdrop) paintBackdrop(painter, rect);
  paintFace(painter, rect);
  painter.restore();
}
