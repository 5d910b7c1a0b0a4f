/*
 * Breaks items into rows in the order they were added. heightForWidth() and setGeometry() both go
 * through arrange(), so the height promised and the rows placed come from the same breaks. Items
 * that report isEmpty(), such as hidden widgets, take neither room nor a gap.
 */
#include "design/flow_layout.h"

#include <QWidget>

#include <algorithm>
#include <utility>

FlowLayout::FlowLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent)
    : QLayout(parent), m_horizontalSpacing(horizontalSpacing), m_verticalSpacing(verticalSpacing) {
  setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; takeAt() hands each one over and gives null once the list is empty,
// which ends the loop.
FlowLayout::~FlowLayout() {
  while (QLayoutItem *item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem *item) {
  m_items.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const {
  return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index) {
  return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const {
  return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
  // No width of its own: items wrap, and one wider than the row is narrowed to it.
  int height = 0;
  for (const QLayoutItem *item : m_items)
    if (!item->isEmpty()) height = std::max(height, item->minimumSize().height());
  const QMargins margins = contentsMargins();
  return QSize(margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const {
  // Everything on one row.
  int width = 0;
  int height = 0;
  int placed = 0;
  for (const QLayoutItem *item : m_items) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    // The gap goes in front of each placed item but the first: widths 50, 60 and 40 with gaps of 8
    // give 166.
    width += hint.width() + (placed++ > 0 ? m_horizontalSpacing : 0);
    height = std::max(height, hint.height());
  }
  const QMargins margins = contentsMargins();
  return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect &rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  const bool rightToLeft = apply && parentWidget() && parentWidget()->isRightToLeft();
  QList<std::pair<QLayoutItem *, QSize>> row;
  int rowWidth = 0;
  int rowHeight = 0;
  int y = area.y();
  const auto placeRow = [&] {
    if (apply) {
      int x = area.x() + (m_centred ? std::max(0, (area.width() - rowWidth) / 2) : 0);
      for (const auto &[item, size] : row) {
        QRect placed(QPoint(x, y), size);
        // Mirrors the offset from the leading edge: in an area from 0 to 99, x = 38 puts the
        // item's right edge at 61.
        if (rightToLeft) placed.moveRight(area.right() - (x - area.x()));
        item->setGeometry(placed);
        x += size.width() + m_horizontalSpacing;
      }
    }
    row.clear();
  };
  for (QLayoutItem *item : m_items) {
    if (item->isEmpty()) continue;
    QSize size = item->sizeHint().boundedTo(item->maximumSize());
    size.setWidth(std::max(0, std::min(size.width(), area.width())));
    // Width 100, gap 8, items 50, 40 and 30: 50 + 8 + 40 = 98 stays, 98 + 8 + 30 = 136 starts a
    // new row. An empty row takes any item, so no blank row comes before a wide one.
    if (!row.isEmpty() && rowWidth + m_horizontalSpacing + size.width() > area.width()) {
      placeRow();
      y += rowHeight + m_verticalSpacing;
      rowWidth = 0;
      rowHeight = 0;
    }
    rowWidth += (row.isEmpty() ? 0 : m_horizontalSpacing) + size.width();
    rowHeight = std::max(rowHeight, size.height());
    row.append({item, size});
  }
  placeRow();
  const QMargins margins = contentsMargins();
  // y started below the top margin, so both margins are counted; the last row adds no vertical
  // gap.
  return y + rowHeight - rect.y() + margins.bottom();
}
