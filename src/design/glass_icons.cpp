/*
 * Turns named SVG resources into coloured pixmaps in two cached stages: a shape on a transparent
 * ground for a name, size and pixel ratio, then a tinted copy of it. Painting takes the ratio from
 * the target device, asks for the tinted copy and draws it centred in the box. Shapes stay for the
 * object's lifetime, while tinted copies are evicted and remade from them.
 */
#include "design/glass_icons.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace {

QString resourcePath(const QString &name) {
  return QStringLiteral(":/icons/%1.svg").arg(name);
}

}  // namespace

bool GlassIcons::exists(const QString &name) {
  return QFile::exists(resourcePath(name));
}

const QImage &GlassIcons::shape(const QString &name, int size, qreal devicePixelRatio) {
  const QString key = QStringLiteral("%1|%2|%3").arg(name).arg(size).arg(devicePixelRatio);
  if (auto it = m_shapes.constFind(key); it != m_shapes.cend()) return *it;
  // Rounded up so a fractional ratio doesn't crop the icon: 18 at 1.25 is 22.5, hence 23 pixels.
  const int px = qCeil(size * devicePixelRatio);
  QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QSvgRenderer svg(resourcePath(name));
  if (svg.isValid()) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(0, 0, px, px));
  } else {
    qWarning("GlassIcons: no icon named %s in the resource", qPrintable(name));
  }
  // A name that fails to load is kept as a transparent image too, so it warns once per key. The
  // reference holds only until the next insert.
  return *m_shapes.insert(key, image);
}

QPixmap GlassIcons::pixmap(const QString &name, int size, const QColor &colour,
                           qreal devicePixelRatio) {
  const QString key = QStringLiteral("%1|%2|%3|%4")
                          .arg(name)
                          .arg(size)
                          .arg(colour.rgba(), 8, 16)
                          .arg(devicePixelRatio);
  if (const QPixmap *kept = m_tinted.object(key)) return *kept;
  // Shares the kept pixels until the painter detaches it, so the tint doesn't reach `m_shapes`.
  QImage image = shape(name, size, devicePixelRatio);
  {
    // The colour kept only where the shape is.
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), colour);
  }
  auto *pixmap = new QPixmap(QPixmap::fromImage(image));
  pixmap->setDevicePixelRatio(devicePixelRatio);
  // Copied before the insert, as the cache then owns the pointer and may delete it.
  const QPixmap shown = *pixmap;
  m_tinted.insert(key, pixmap);
  return shown;
}

void GlassIcons::paint(QPainter &painter, const QRectF &box, const QString &name, int size,
                       const QColor &colour) {
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QPixmap pm = pixmap(name, size, colour, dpr);
  const QPointF topLeft(box.center().x() - size / 2.0, box.center().y() - size / 2.0);
  painter.drawPixmap(QRectF(topLeft, QSizeF(size, size)), pm, QRectF(pm.rect()));
}

bool GlassIcons::pointsAlongReading(const QString &name) {
  static const QStringList along = {QStringLiteral("arrow_forward"), QStringLiteral("arrow_back"),
                                    QStringLiteral("chevron_right"),
                                    QStringLiteral("chevron_left")};
  return std::any_of(along.begin(), along.end(),
                     [&](const QString &stem) { return name.startsWith(stem); });
}
