#include "design/shaped_line.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace {

// The line width `drawText` lays a line out in when it does not wrap.
constexpr double kUnbounded = 0x01000000;

}  // namespace

ShapedLine::ShapedLine(const QString &text, const QFont &font, Qt::LayoutDirection direction)
    : m_text(text), m_font(font), m_direction(direction) {
  if (text.isEmpty()) return;
  // Laid out the way `drawText` lays out a line it does not wrap.
  auto layout = std::make_shared<QTextLayout>(text, font);
  QTextOption option;
  option.setTextDirection(direction);
  option.setAlignment(Qt::AlignLeft);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine line = layout->createLine();
  line.setLineWidth(kUnbounded);
  line.setPosition(QPointF(0, 0));
  layout->endLayout();
  m_width = line.naturalTextWidth();
  m_advance = line.horizontalAdvance();
  m_height = line.ascent() + line.descent();
  m_layout = std::move(layout);
}

void ShapedLine::paint(QPainter &painter, const QRectF &box, Qt::Alignment alignment) const {
  if (!m_layout) return;
  if (painter.layoutDirection() != m_direction) {
    // Shaped for the other direction: the painter shapes it as it is.
    const QFont was = painter.font();
    painter.setFont(m_font);
    painter.drawText(box, int(alignment), m_text);
    painter.setFont(was);
    return;
  }
  // Placed, and clipped when it does not fit, as `drawText` places and clips it.
  const Qt::Alignment visual = QStyle::visualAlignment(m_direction, alignment);
  double x = 0;
  if (visual & Qt::AlignRight)
    x = box.width() - m_advance;
  else if (visual & Qt::AlignHCenter)
    x = (box.width() - m_advance) / 2;
  double y = 0;
  if (visual & Qt::AlignBottom)
    y = box.height() - m_height;
  else if (visual & Qt::AlignVCenter)
    y = (box.height() - m_height) / 2;
  const bool clip = box.width() < m_width || box.height() < m_height;
  if (clip) {
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
  }
  m_layout->lineAt(0).draw(&painter, QPointF(box.x() + x, box.y() + y));
  if (clip) painter.restore();
}
