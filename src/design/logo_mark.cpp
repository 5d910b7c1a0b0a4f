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
  const double s = std::min(area.width(), area.height()) / grid;
  p.scale(s, s);
  // Rounded square with the brand gradient.
  QLinearGradient g(0, 0, 0, grid);
  g.setColorAt(0, QColor::fromRgba(tokens::colour::logoTop));
  g.setColorAt(1, QColor::fromRgba(tokens::colour::logoBottom));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRoundedRect(QRectF(0, 0, grid, grid), tokens::radius::logo, tokens::radius::logo);
  // The letter strokes, nudged left to sit optically centred.
  p.translate(-9, 0);
  QPen pen(Qt::white, 116, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(330, 250), QPointF(330, 774));
  QPainterPath chevron(QPointF(690, 434));
  chevron.lineTo(520, 604);
  chevron.lineTo(690, 774);
  p.drawPath(chevron);
  // The dot.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(700, 270), 70, 70);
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
