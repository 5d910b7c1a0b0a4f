#include "design/glass_surface.h"

#include "design/ambient_background.h"

#include <QPainter>
#include <QVBoxLayout>

GlassSurface::GlassSurface(GlassStyle style, QWidget *parent)
    : KitWidget(parent), m_style(std::move(style)) {
  auto *layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  updateMargins();
}

void GlassSurface::setGlassStyle(const GlassStyle &style) {
  m_style = style;
  updateMargins();
  update();
}

void GlassSurface::setChild(QWidget *child) {
  layout()->addWidget(child);
}

void GlassSurface::setBackdropLayer(QWidget *layer) {
  m_layer = layer;
  update();
}

QMarginsF GlassSurface::shadowRoomFor(const GlassStyle &style) {
  if (!style.shadow) return {};
  // Kept the same at every level, so a change of level never moves the content.
  QMarginsF room = style.frosted ? shadowRoom({Qt::black, QPointF(0, 6), 24, -6})
                                 : shadowRoom({Qt::black, QPointF(0, 1), 2, 0});
  if (style.flushSides) room.setLeft(0), room.setRight(0);
  return room;
}

QRectF GlassSurface::panelRect() const {
  return QRectF(rect()) - shadowRoomFor(m_style);
}

void GlassSurface::updateMargins() {
  if (!layout()) return;
  const QMarginsF m = shadowRoomFor(m_style) + m_style.padding;
  layout()->setContentsMargins(m.toMargins());
}

void GlassSurface::kitChanged() {
  updateMargins();
  KitWidget::kitChanged();
}

void GlassSurface::resizeEvent(QResizeEvent *event) {
  KitWidget::resizeEvent(event);
  // Sized as its window lays itself out, before its first frame: its layers can be made
  // meanwhile.
  if (!m_painted)
    prepareGlass(panelRect(), m_style, glass(), glassQualityOf(this), kit().shadows(),
                 devicePixelRatioF());
}

void GlassSurface::paintEvent(QPaintEvent *) {
  m_painted = true;
  QPainter p(this);
  // The whole panel, frosted from whatever lies behind it.
  const QRectF panel = panelRect();
  paintGlass(p, panel, m_style, glass(), glassQualityOf(this), kit().shadows(),
             backdropBehind(this, panel, m_layer, &m_readback));
}

bool liesOnGlassSurface(const QWidget *widget) {
  for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
    if (qobject_cast<const GlassSurface *>(up)) return true;
  return false;
}
