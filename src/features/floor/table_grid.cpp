/*
 * Lays tiles out in equal cells, row by row, and fixes the grid's own height to match. Column
 * count and cell size follow from the width inside the page padding, and both the height
 * calculation and the placement derive them through the same helpers, so they agree. A resize or a
 * change of shape first fits the height and then places the tiles; a change of layout direction
 * only places them.
 */
#include "features/floor/table_grid.h"

#include "design/design_tokens.h"
#include "design/window_class.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>

#include <cmath>

namespace {
constexpr double kColumnStep = TableGrid::maxTileWidth + TableGrid::gap;
constexpr double kWideAspect = 1.08;
constexpr double kNarrowAspect = 1.35;
constexpr int kBaseTileHeight = 84;
constexpr int kTileHeightExtra = 32;
constexpr double kBaseFontPixels = 14;  // The body text size at text scale 1.
}  // namespace

double tableGridAspectFor(double windowWidth) {
  return windowWidth >= tokens::size::compactBelow ? kWideAspect : kNarrowAspect;
}

int tableGridMinTileHeight() {
  const double scale = QFontInfo(QApplication::font()).pixelSize() / kBaseFontPixels;
  // Text scale enlarges only the 84 part and never shrinks it: a 21 px font gives 126 + 32 = 158,
  // while 14 px or less gives 116.
  return int(std::lround(kBaseTileHeight * std::max(1.0, scale))) + kTileHeightExtra;
}

TableGrid::TableGrid(QList<QWidget *> tiles, double aspectRatio, int minTileHeight, QWidget *parent)
    : QWidget(parent),
      m_tiles(std::move(tiles)),
      m_aspectRatio(aspectRatio),
      m_minTileHeight(minTileHeight) {
  for (QWidget *tile : m_tiles) tile->setParent(this);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void TableGrid::setAspectRatio(double aspectRatio) {
  if (aspectRatio == m_aspectRatio) return;
  m_aspectRatio = aspectRatio;
  fitHeight();
  place();
}

void TableGrid::setTileOverflow(const QMarginsF &overflow) {
  m_overflow = overflow;
  fitHeight();
  place();
}

int TableGrid::columnsFor(double width) {
  // Rounding up narrows the tiles instead of leaving a remainder: 700 px gives 4 columns of (700 -
  // 36) / 4 = 166 px. At least one column remains, so callers can divide by the result.
  return std::max(1, int(std::ceil(width / kColumnStep)));
}

QSizeF TableGrid::tileSizeFor(double width, double aspectRatio, int minTileHeight) {
  const int columns = columnsFor(width);
  const double tileWidth = (width - gap * (columns - 1)) / columns;
  return {tileWidth, std::max(tileWidth / aspectRatio, double(minTileHeight))};
}

double TableGrid::innerWidth(int width) const {
  const QMarginsF pad = pagePadding(this);
  return std::max(1.0, width - pad.left() - pad.right());
}

int TableGrid::heightForWidth(int width) const {
  if (m_tiles.isEmpty()) return 0;
  const double inner = innerWidth(width);
  const int columns = columnsFor(inner);
  // Rounds up so a part-filled last row counts: 9 tiles in 4 columns need (9 + 3) / 4 = 3 rows.
  const int rows = int((m_tiles.size() + columns - 1) / columns);
  const double tileHeight = tileSizeFor(inner, m_aspectRatio, m_minTileHeight).height();
  // The first and last rows keep room for their shadows.
  return int(
      std::ceil(rows * tileHeight + (rows - 1) * gap + m_overflow.top() + m_overflow.bottom()));
}

QSize TableGrid::sizeHint() const {
  const int width = this->width() > 0 ? this->width() : 4 * int(kColumnStep);
  return {width, heightForWidth(width)};
}

void TableGrid::fitHeight() {
  // Inside a scroll view the height must follow the width and the tiles' shape; a change of
  // shape alone brings no resize, so it sets the height too.
  const int wanted = heightForWidth(width());
  // Setting the height can bring another resize event, which ends here once height and minimum
  // match.
  if (height() != wanted || minimumHeight() != wanted) setFixedHeight(wanted);
  updateGeometry();
}

void TableGrid::resizeEvent(QResizeEvent *) {
  fitHeight();
  place();
}

void TableGrid::changeEvent(QEvent *event) {
  // A language read right to left chosen while the floor is shown mirrors the tiles at once.
  if (event->type() == QEvent::LayoutDirectionChange) place();
  QWidget::changeEvent(event);
}

void TableGrid::place() {
  const QMarginsF pad = pagePadding(this);
  const double inner = innerWidth(width());
  const int columns = columnsFor(inner);
  const QSizeF tile = tileSizeFor(inner, m_aspectRatio, m_minTileHeight);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  for (qsizetype i = 0; i < m_tiles.size(); ++i) {
    const int column = int(i % columns);
    const int row = int(i / columns);
    double x = pad.left() + column * (tile.width() + gap);
    // Mirrors the cell about the grid's width: at 700 px, a 166 px tile at x = 0 moves to 534.
    if (rtl) x = width() - x - tile.width();
    const double y = m_overflow.top() + row * (tile.height() + gap);
    // The widget is larger than its cell by the overflow, so neighbours may overlap in the gap.
    m_tiles[i]->setGeometry(
        QRectF(x, y, tile.width(), tile.height()).marginsAdded(m_overflow).toRect());
  }
}
