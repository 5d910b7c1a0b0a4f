/*
 * Paints a gradient square with a white letter in grid coordinates, scaled to the area given. The
 * widget passes its whole rectangle to the same function, which saves and restores the painter
 * around its changes.
 */
#include "design/logo_mark.h"

#include "design/design_tokens.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

void paintLogoMark(QPainter &p, const QRectF &area) {
  const double grid = tokens::size::logoGrid;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(area.topLeft());
  // Pixels per grid unit: on a grid of 1024, an area of 64 by 48 gives 48 / 1024. The mark then
  // starts at the area's top left and leaves the spare width on the right.
  const double s = std::min(area.width(), area.height()) / grid;
  p.scale(s, s);
  // Rounded square with the brand gradient.
  QLinearGradient g(0, 0, 0, grid);
  g.setColorAt(0, QColor::fromRgba(tokens::colour::logoTop));
  g.setColorAt(1, QColor::fromRgba(tokens::colour::logoBottom));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRoundedRect(QRectF(0, 0, grid, grid), tokens::radius::logo, tokens::radius::logo);
  // The letter Z, one open stroke.
  p.setPen(QPen(Qt::white, 116, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPainterPath letter(QPointF(312, 312));
  letter.lineTo(712, 312);
  letter.lineTo(312, 712);
  letter.lineTo(712, 712);
  p.drawPath(letter);
  p.restore();
}

LogoMark::LogoMark(double size, QWidget *parent) : QWidget(parent), m_size(size) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(QString());
}

QSize LogoMark::sizeHint() const {
  return QSize(qCeil(m_size), qCeil(m_size));
}

void LogoMark::paintEvent(QPaintEvent *) {
  QPainter p(this);
  paintLogoMark(p, QRectF(rect()));
}
