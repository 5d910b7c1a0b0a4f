#include "design/glass_painter.h"

#include "design/colour_math.h"
#include "design/glass_palette.h"
#include "design/shadow_cache.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

QColor glassFillFor(const GlassPalette &p, const GlassStyle &style, GlassQuality quality) {
  QColor fill = quality == GlassQuality::solid                     ? p.solidSurface
                : quality == GlassQuality::reduced || style.strong ? p.glassFillStrong
                                                                   : p.glassFill;
  if (style.tint) fill = compositeOver(withAlpha(*style.tint, style.tintOpacity), fill);
  return fill;
}

void paintGlass(QPainter &painter, const QRectF &rect, const GlassStyle &style,
                const GlassPalette &p, GlassQuality quality, ShadowCache &shadows,
                const BackdropSource &backdrop) {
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
  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

  // Shadows, behind everything and outside the clip.
  if (style.shadow) {
    if (style.frosted && !solid)
      shadows.paint(painter, rect, radius,
                    {withAlpha(p.shadow, p.shadow.alphaF() * tokens::opacity::largeShadow),
                     QPointF(0, 6), 24, -6});
    shadows.paint(painter, rect, radius,
                  {withAlpha(p.shadow, p.shadow.alphaF() * tokens::opacity::smallShadow),
                   QPointF(0, 1), 2, 0});
  }

  QPainterPath shape;
  shape.addRoundedRect(rect, radius, radius);

  // Frosted backdrop, clipped to the panel.
  {
    if (!behind.image.isNull() && !behind.source.isEmpty()) {
      // Filling the shape with the backdrop as a texture clips it with one anti-aliased fill,
      // far cheaper than a clip path.
      const double sx = rect.width() / behind.source.width();
      const double sy = rect.height() / behind.source.height();
      QBrush texture(behind.image);
      texture.setTransform(QTransform(sx, 0, 0, sy, rect.x() - behind.source.x() * sx,
                                      rect.y() - behind.source.y() * sy));
      painter.setPen(Qt::NoPen);
      painter.setBrush(texture);
      painter.drawPath(shape);
    }
  }

  // Fill, with the top sheen above solid.
  const QColor fill = glassFillFor(p, style, quality);
  painter.setPen(Qt::NoPen);
  if (solid) {
    painter.setBrush(fill);
  } else {
    const double sheen = p.isDark() ? tokens::opacity::sheenDark : tokens::opacity::sheenLight;
    QLinearGradient g(rect.center().x(), rect.top(), rect.center().x(), rect.bottom());
    g.setColorAt(0, compositeOver(withAlpha(p.borderTop, sheen), fill));
    g.setColorAt(tokens::opacity::sheenStop, fill);
    g.setColorAt(1, fill);
    painter.setBrush(g);
  }
  painter.drawPath(shape);

  // Hairline, fading from top to bottom.
  const QRectF line = rect.adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient stroke(line.center().x(), line.top(), line.center().x(), line.bottom());
  stroke.setColorAt(0, p.borderTop);
  stroke.setColorAt(1, p.borderBottom);
  painter.setPen(QPen(QBrush(stroke), 1));
  painter.setBrush(Qt::NoBrush);
  const double lineRadius = std::max(0.0, radius - 0.5);
  painter.drawRoundedRect(line, lineRadius, lineRadius);
  painter.restore();
}
