/*
 * Measures and paints wrapped text from three caches: heights by width, the size on one line, and
 * the last wrapped layout. Measuring wraps the text only when one line is too wide, and painting
 * reuses that layout if its width still matches. QLabel's setText cannot be overridden, so the
 * cached reads first compare the current text with the measured one; font, style and direction
 * changes drop the caches through changeEvent.
 */
#include "features/menu/wrapped_label.h"

#include "design/line_metrics.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLine>
#include <QtMath>

#include <algorithm>

namespace {
constexpr qsizetype kKeptHeights = 8;  // a resize drag asks many widths; keep the recent ones
constexpr int kNarrowest = 80;
}

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
}

// Also records the current text as the measured one, so later checks keep the caches until the
// text differs again.
void WrappedLabel::forget() const {
  m_measured = text();
  m_heights.clear();
  m_layout.reset();
  m_layoutWidth = -1;
  m_natural.reset();
}

void WrappedLabel::forgetIfTextChanged() const {
  if (text() != m_measured) forget();
}

int WrappedLabel::heightForWidth(int width) const {
  forgetIfTextChanged();
  if (const auto kept = m_heights.constFind(width); kept != m_heights.constEnd()) return *kept;
  // Emptied as a whole, not by age: a ninth distinct width drops the eight kept and starts over.
  if (m_heights.size() >= kKeptHeights) m_heights.clear();
  const QMargins margins = contentsMargins();
  const int height =
      textHeightFor(width - margins.left() - margins.right()) + margins.top() + margins.bottom();
  m_heights.insert(width, height);
  return height;
}

QSizeF WrappedLabel::naturalSize() const {
  forgetIfTextChanged();
  if (!m_natural) {
    const LineMetrics line = measureLine(font(), text());
    m_natural = QSizeF(line.width, line.height());
  }
  return *m_natural;
}

int WrappedLabel::textHeightFor(int width) const {
  if (text().isEmpty()) return 0;
  const QSizeF natural = naturalSize();
  // Most titles fit their row: no second shaping to wrap them.
  if (natural.width() <= width) return qCeil(natural.height());
  // Called for its side effect: it leaves the wrapped height in m_layoutHeight.
  layoutFor(width);
  return qCeil(m_layoutHeight);
}

QSize WrappedLabel::sizeHint() const {
  const QMargins margins = contentsMargins();
  // Rounded up so the text fits its own hint: 100.2 becomes 101, and the height query then takes
  // the one-line path.
  const int width = qCeil(naturalSize().width()) + margins.left() + margins.right();
  return {width, heightForWidth(width)};
}

QSize WrappedLabel::minimumSizeHint() const {
  // Narrow enough to give way in a tight row; the text wraps instead.
  const QMargins margins = contentsMargins();
  // A text 200 wide asks for 80 plus margins, one 45 wide for 45 plus margins.
  const int width = std::min(qCeil(naturalSize().width()), kNarrowest) + margins.left() +
                    margins.right();
  // One line high: the layout asks the height for the width it gives.
  return {width, qCeil(naturalSize().height()) + margins.top() + margins.bottom()};
}

const QTextLayout &WrappedLabel::layoutFor(int width) const {
  forgetIfTextChanged();
  if (m_layout && m_layoutWidth == width) return *m_layout;
  m_layout = std::make_unique<QTextLayout>(text(), font());
  // Placed by the text's own reading order, as Qt's label places plain text.
  const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  // Resolves the label's alignment to a physical side for the text's direction; the mask drops the
  // vertical part, which paintEvent applies itself.
  QTextOption option(QStyle::visualAlignment(direction, alignment()) & Qt::AlignHorizontal_Mask);
  option.setWrapMode(QTextOption::WordWrap);
  option.setTextDirection(direction);
  m_layout->setTextOption(option);
  // Keeps the shaped glyphs after endLayout, so a repaint does not shape them again.
  m_layout->setCacheEnabled(true);
  double y = 0;
  m_layout->beginLayout();
  // Each line starts where the one above ended: two lines of 18 sit at 0 and 18 and give a height
  // of 36.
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

void WrappedLabel::paintEvent(QPaintEvent *) {
  if (text().isEmpty()) return;
  const QRect area = contentsRect();
  // Must come before the vertical offset, which reads the m_layoutHeight set for this width.
  const QTextLayout &layout = layoutFor(area.width());
  double top = area.top();
  if (alignment() & Qt::AlignVCenter)
    top += (area.height() - m_layoutHeight) / 2;
  else if (alignment() & Qt::AlignBottom)
    top += area.height() - m_layoutHeight;
  QPainter painter(this);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  painter.setClipRect(area);
  layout.draw(&painter, QPointF(area.left(), top));
}

void WrappedLabel::changeEvent(QEvent *event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
      // Dropped before the base class reacts, so a size asked for from there on is measured anew.
      forget();
      break;
    default:
      break;
  }
  QLabel::changeEvent(event);
}
