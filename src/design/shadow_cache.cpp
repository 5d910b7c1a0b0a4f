#include "design/shadow_cache.h"

#include "design/blur.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

ShadowImage ShadowCache::shadowFor(const QSizeF &size, double radius, const ShadowSpec &spec,
                                   qreal dpr) {
  const QSizeF shape(size.width() + 2 * spec.spread, size.height() + 2 * spec.spread);
  if (spec.colour.alpha() == 0 || shape.width() <= 0 || shape.height() <= 0) return {};
  const double sigma = shadowSigma(spec.blurRadius);
  const int margin = static_cast<int>(std::ceil(sigma * 3));
  const double r = std::min(radius, std::min(shape.width(), shape.height()) / 2);
  const QString key = QStringLiteral("%1x%2|%3|%4|%5|%6")
                          .arg(shape.width())
                          .arg(shape.height())
                          .arg(r)
                          .arg(sigma)
                          .arg(spec.colour.rgba(), 8, 16)
                          .arg(dpr);
  QImage image = m_cache.value(key);
  if (image.isNull()) {
    const QSizeF logical(shape.width() + 2 * margin, shape.height() + 2 * margin);
    image = QImage((logical * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      p.scale(dpr, dpr);
      p.setPen(Qt::NoPen);
      p.setBrush(spec.colour);
      p.drawRoundedRect(QRectF(margin, margin, shape.width(), shape.height()), r, r);
    }
    blurImage(image, sigma * dpr);
    ++m_renders;
    image.setDevicePixelRatio(dpr);
    // Sizes that come and go (a window being resized) must not pile up.
    if (m_cache.size() >= kLimit) m_cache.clear();
    m_cache.insert(key, image);
  }
  return {image, QPointF(-spec.spread, -spec.spread) + spec.offset - QPointF(margin, margin)};
}

void ShadowCache::paint(QPainter &painter, const QRectF &rect, double radius,
                        const ShadowSpec &spec) {
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const ShadowImage shadow = shadowFor(rect.size(), radius, spec, dpr);
  if (shadow.image.isNull()) return;
  painter.drawImage(rect.topLeft() + shadow.origin, shadow.image);
}

QMarginsF shadowRoom(const ShadowSpec &spec) {
  const double extent = std::max(0.0, 1.5 * shadowSigma(spec.blurRadius) + spec.spread);
  auto side = [extent](double shift) { return std::ceil(std::max(0.0, extent + shift)); };
  return QMarginsF(side(-spec.offset.x()), side(-spec.offset.y()), side(spec.offset.x()),
                   side(spec.offset.y()));
}
