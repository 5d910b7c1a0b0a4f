#include "features/order/product_grid.h"

#include "design/window_class.h"
#include "features/order/product_tile.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kCompactTile = 104;
constexpr double kWideStep = 198;
}  // namespace

ProductGrid::ProductGrid(QList<ProductTile *> tiles, bool insetByPage, QWidget *parent)
    : QWidget(parent), m_tiles(std::move(tiles)), m_insetByPage(insetByPage) {
  for (ProductTile *tile : m_tiles) tile->setParent(this);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int ProductGrid::columnsFor(double width, bool compact, double textScale) {
  if (compact) {
    const double step = kCompactTile * textScale + gap;
    return std::clamp(int(std::floor((width + gap) / step)), 2, 3);
  }
  return std::clamp(int(std::ceil((width + gap) / kWideStep)), 2, 8);
}

bool ProductGrid::compact() const {
  return windowClassOf(this) == WindowClass::compact;
}

int ProductGrid::columns() const {
  return columnsFor(innerWidth(width()), compact());
}

double ProductGrid::innerWidth(int width) const {
  const QMarginsF pad = m_insetByPage ? pagePadding(this) : QMarginsF();
  return std::max(1.0, width - pad.left() - pad.right());
}

int ProductGrid::heightForWidth(int width) const {
  if (m_tiles.isEmpty()) return 0;
  const double inner = innerWidth(width);
  const int columns = columnsFor(inner, compact());
  const double tileWidth = (inner - (columns - 1) * gap) / columns;
  const int rows = int((m_tiles.size() + columns - 1) / columns);
  // The first and last rows keep room for their shadows and badges.
  const QMarginsF overflow = ProductTile::overflow();
  return int(std::ceil(rows * productTileHeight(this, tileWidth) + (rows - 1) * gap +
                       overflow.top() + overflow.bottom()));
}

QSize ProductGrid::sizeHint() const {
  const int width = this->width() > 0 ? this->width() : 800;
  return {width, heightForWidth(width)};
}

void ProductGrid::resizeEvent(QResizeEvent *) {
  const int wanted = heightForWidth(width());
  if (height() != wanted) setFixedHeight(wanted);
  place();
}

void ProductGrid::place() {
  const QMarginsF pad = m_insetByPage ? pagePadding(this) : QMarginsF();
  const double inner = innerWidth(width());
  const int columns = columnsFor(inner, compact());
  const double tileWidth = (inner - (columns - 1) * gap) / columns;
  const double tileHeight = productTileHeight(this, tileWidth);
  const QMarginsF overflow = ProductTile::overflow();
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  for (qsizetype i = 0; i < m_tiles.size(); ++i) {
    double x = pad.left() + int(i % columns) * (tileWidth + gap);
    if (rtl) x = width() - x - tileWidth;
    const double y = overflow.top() + int(i / columns) * (tileHeight + gap);
    m_tiles[i]->setGeometry(QRectF(x, y, tileWidth, tileHeight).marginsAdded(overflow).toRect());
  }
}
