/*
 * Breaks a row of items into centred lines. arrange() does the work for both measuring and
 * placing: heightForWidth() runs it without touching the items, setGeometry() runs it again and
 * moves them. Sharing one pass keeps the reported height equal to the height filled.
 */
#include "features/profile/centred_flow_layout.h"

#include <QWidget>

CentredFlowLayout::CentredFlowLayout(int spacing, QWidget *parent)
    : QLayout(parent), m_gap(spacing) {
  setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; takeAt() returns null once the list is empty, which ends the loop.
CentredFlowLayout::~CentredFlowLayout() {
  while (QLayoutItem *item = takeAt(0)) delete item;
}

void CentredFlowLayout::addItem(QLayoutItem *item) {
  m_items.append(item);
}

QLayoutItem *CentredFlowLayout::takeAt(int index) {
  if (index < 0 || index >= m_items.size()) return nullptr;
  return m_items.takeAt(index);
}

int CentredFlowLayout::heightForWidth(int width) const {
  return arrange(QRect(0, 0, width, 0), false);
}

// The preferred size is one unwrapped line: items 40 and 60 wide with a gap of 8 ask for 108.
QSize CentredFlowLayout::sizeHint() const {
  int width = 0;
  int height = 0;
  for (const QLayoutItem *item : m_items) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    width += (width > 0 ? m_gap : 0) + hint.width();
    height = std::max(height, hint.height());
  }
  return {width, height};
}

// Since lines can wrap, the layout needs no more width than its widest item's minimum.
QSize CentredFlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem *item : m_items)
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  return size;
}

void CentredFlowLayout::setGeometry(const QRect &rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int CentredFlowLayout::arrange(const QRect &rect, bool apply) const {
  const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
  struct Line {
    QList<QLayoutItem *> items;
    int width = 0;
    int height = 0;
  };
  QList<Line> lines(1);
  for (QLayoutItem *item : m_items) {
    if (item->isEmpty()) continue;
    // An item wider than the layout is cut to its width, so it fills a line instead of running
    // over.
    const QSize hint = item->sizeHint().boundedTo(QSize(rect.width(), QWIDGETSIZE_MAX));
    Line *line = &lines.last();
    // At width 100 with a gap of 8, two items of 40 take 88; a third would need 136 and opens a
    // new line. The first item of a line is taken without this test.
    if (!line->items.isEmpty() && line->width + m_gap + hint.width() > rect.width()) {
      lines.append(Line());
      line = &lines.last();
    }
    line->width += (line->items.isEmpty() ? 0 : m_gap) + hint.width();
    line->height = std::max(line->height, hint.height());
    line->items.append(item);
  }
  int y = rect.top();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const Line &line = lines[i];
    // Only the starting line can be empty, when there is nothing visible to place; the height is
    // then 0.
    if (line.items.isEmpty()) continue;
    if (i > 0) y += m_gap;
    if (apply) {
      int x = rect.left() + (rect.width() - line.width) / 2;
      // Right-to-left lines start at the right end.
      QList<QLayoutItem *> ordered = line.items;
      if (rtl) std::reverse(ordered.begin(), ordered.end());
      for (QLayoutItem *item : ordered) {
        // Must be bounded as in the first pass, or the items would not add up to the line's width.
        const QSize hint = item->sizeHint().boundedTo(QSize(rect.width(), QWIDGETSIZE_MAX));
        item->setGeometry(QRect(QPoint(x, y + (line.height - hint.height()) / 2), hint));
        x += hint.width() + m_gap;
      }
    }
    y += line.height;
  }
  return y - rect.top();
}
