#include "design/shaped_line.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace {

// The line width `drawText` lays a line out in when it does not wrap.
constexpr double kUnbounded = 0x01000000;

}  // namespace

ShapedLine::ShapedLine(const QString &text, const QFont &font) : m_text(text), m_font(font) {}

const ShapedLine::Shaped &ShapedLine::shapedFor(Qt::LayoutDirection direction) const {
  Shaped &s = *m_shaped;
  if (s.layout && s.direction == direction) return s;
  // Laid out the way `drawText` lays out a line it does not wrap, in the painter's direction
  // (which may be automatic: then the text's own).
  s.direction = direction;
  s.layout = std::make_shared<QTextLayout>(m_text, m_font);
  QTextOption option;
  option.setTextDirection(direction);
  option.setAlignment(Qt::AlignLeft);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  s.layout->setTextOption(option);
  s.layout->setCacheEnabled(true);
  s.layout->beginLayout();
  QTextLine line = s.layout->createLine();
  line.setLineWidth(kUnbounded);
  line.setPosition(QPointF(0, 0));
  s.layout->endLayout();
  s.width = line.naturalTextWidth();
  s.advance = line.horizontalAdvance();
  s.height = line.ascent() + line.descent();
  return s;
}

void ShapedLine::paint(QPainter &painter, const QRectF &box, Qt::Alignment alignment) const {
  if (m_text.isEmpty()) return;
  const Shaped &s = shapedFor(painter.layoutDirection());
  // Placed, and clipped when it does not fit, as `drawText` places and clips it.
  const Qt::Alignment visual = QStyle::visualAlignment(s.direction, alignment);
  double x = 0;
  if (visual & Qt::AlignRight)
    x = box.width() - s.advance;
  else if (visual & Qt::AlignHCenter)
    x = (box.width() - s.advance) / 2;
  double y = 0;
  if (visual & Qt::AlignBottom)
    y = box.height() - s.height;
  else if (visual & Qt::AlignVCenter)
    y = (box.height() - s.height) / 2;
  const bool clip = box.width() < s.width || box.height() < s.height;
  if (clip) {
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
  }
  s.layout->lineAt(0).draw(&painter, QPointF(box.x() + x, box.y() + y));
  if (clip) painter.restore();
}
