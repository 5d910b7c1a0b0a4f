/*
 * Keeps a text with its font and page direction outside any widget: a layout item reports its
 * size, and paint draws it wherever the caller says. Both share one cached layout, rebuilt when
 * the width differs. The text is fixed at construction, so only setFont and setPageDirection drop
 * cached results. WrappedTextItem holds a reference, so the text must outlive the item.
 */
#include "features/menu/wrapped_text.h"

#include "design/line_metrics.h"

#include <QPainter>
#include <QTextLine>
#include <QtMath>

#include <algorithm>

namespace {
constexpr qsizetype kKeptHeights = 8;  // a resize drag asks many widths; keep the recent ones
constexpr int kNarrowest = 80;         // gives way in a tight row; the text wraps instead
}  // namespace

WrappedText::WrappedText(QString text) : m_text(std::move(text)) {}

void WrappedText::setFont(const QFont &font) {
  if (font == m_font) return;
  m_font = font;
  m_heights.clear();
  m_natural.reset();
  m_layout.reset();
  m_layoutWidth = -1;
}

void WrappedText::setPageDirection(Qt::LayoutDirection direction) {
  if (direction == m_pageDirection) return;
  m_pageDirection = direction;
  // The direction moves lines sideways without changing their breaks, so the kept heights and the
  // one-line size stay valid.
  m_layout.reset();
  m_layoutWidth = -1;
}

QSizeF WrappedText::naturalSize() const {
  if (!m_natural) {
    const LineMetrics line = measureLine(m_font, m_text);
    m_natural = QSizeF(line.width, line.height());
  }
  return *m_natural;
}

int WrappedText::heightForWidth(int width) const {
  if (m_text.isEmpty()) return 0;
  if (const auto kept = m_heights.constFind(width); kept != m_heights.constEnd()) return *kept;
  if (m_heights.size() >= kKeptHeights) m_heights.clear();
  const QSizeF natural = naturalSize();
  // Most titles fit their row: no second shaping to wrap them.
  int height = 0;
  // A text 120.4 wide stays on one line at 121 but goes through the wrapping layout at 120.
  if (natural.width() <= width) {
    height = qCeil(natural.height());
  } else {
    layoutFor(width);
    height = qCeil(m_layoutHeight);
  }
  m_heights.insert(width, height);
  return height;
}

const QTextLayout &WrappedText::layoutFor(int width) const {
  if (m_layout && m_layoutWidth == width) return *m_layout;
  m_layout = std::make_unique<QTextLayout>(m_text, m_font);
  const Qt::LayoutDirection direction = m_text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  // The page picks the side and AlignAbsolute marks it as physical, while the text's own
  // direction, set below, still orders its letters.
  QTextOption option((m_pageDirection == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) |
                     Qt::AlignAbsolute);
  option.setWrapMode(QTextOption::WordWrap);
  option.setTextDirection(direction);
  m_layout->setTextOption(option);
  m_layout->setCacheEnabled(true);
  double y = 0;
  m_layout->beginLayout();
  for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  m_layout->endLayout();
  m_layoutWidth = width;
  m_layoutHeight = y;
  return *m_layout;
}

void WrappedText::paint(QPainter &painter, const QRect &area) const {
  // Returning before layoutFor also keeps a collapsed area from replacing the kept layout.
  if (m_text.isEmpty() || area.width() <= 0) return;
  const QTextLayout &layout = layoutFor(area.width());
  painter.save();
  painter.setFont(m_font);
  // Intersecting keeps the clip the caller already set, so the text cannot spill outside it;
  // restore then undoes both font and clip.
  painter.setClipRect(area, Qt::IntersectClip);
  // A layout 20 high in an area of 52 starts 16 below its top; a taller one starts above it and is
  // clipped at both ends.
  layout.draw(&painter, QPointF(area.left(), area.top() + (area.height() - m_layoutHeight) / 2));
  painter.restore();
}

QSize WrappedTextItem::sizeHint() const {
  const int width = qCeil(m_text.naturalSize().width());
  return {width, m_text.heightForWidth(width)};
}

QSize WrappedTextItem::minimumSize() const {
  // One line high: the layout asks the height for the width it gives.
  return {std::min(qCeil(m_text.naturalSize().width()), kNarrowest),
          qCeil(m_text.naturalSize().height())};
}

// No upper bound, so the item can take all the width its row has left.
QSize WrappedTextItem::maximumSize() const {
  return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
}
