/*
 * Lays products out in a grid of equal cells and creates their tiles lazily. Showing, moving or
 * resizing the grid posts one delayed check, which first finishes pending layouts and then makes
 * the tiles near the viewport; scrolling makes them directly. Height and cell positions come from
 * the same column and tile-width arithmetic, so the two calculations must change together. Tiles
 * once made stay in the list and are only repositioned.
 */
#include "features/order/product_grid.h"

#include "design/kit_context.h"
#include "design/layout_now.h"
#include "design/window_class.h"
#include "features/order/product_tile.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kCompactTile = 104;
constexpr double kWideStep = 198;
const QEvent::Type kNearViewCheck = static_cast<QEvent::Type>(QEvent::registerEventType());
}  // namespace

ProductGrid::ProductGrid(int count, TileMaker make, bool insetByPage, QWidget *parent)
    : QWidget(parent),
      m_make(std::move(make)),
      m_tiles(count, nullptr),
      m_insetByPage(insetByPage) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// Compact windows round down, so a tile gets at least its minimum width unless the lower clamp
// bites: 360 px gives 372 / 116 = 3.2, so 3 columns. Wide windows round up, which caps the tile
// width until the upper clamp bites: 800 px gives 812 / 198 = 4.1, so 5 columns of 150.4 px.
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
  // Rounds up so that a partly filled last row counts: 7 tiles in 3 columns give (7 + 2) / 3 = 3
  // rows.
  const int rows = int((m_tiles.size() + columns - 1) / columns);
  // The first and last rows keep room for their shadows and badges.
  const QMarginsF overflow = ProductTile::overflow();
  return int(std::ceil(rows * tileHeight(tileWidth) + (rows - 1) * gap + overflow.top() +
                       overflow.bottom()));
}

QSize ProductGrid::sizeHint() const {
  const int width = this->width() > 0 ? this->width() : 800;
  return {width, heightForWidth(width)};
}

void ProductGrid::resizeEvent(QResizeEvent *) {
  const int wanted = heightForWidth(width());
  // Fixing the height resizes the grid again; the wanted height depends on the width alone, so the
  // nested event finds it already met and the recursion ends.
  if (height() != wanted) setFixedHeight(wanted);
  place();
}

double ProductGrid::tileHeight(double tileWidth) const {
  return m_kit ? productTileHeight(m_kit->theme(), tileWidth) : productTileHeight(this, tileWidth);
}

void ProductGrid::showEvent(QShowEvent *) {
  // Placing the tiles reads the theme for every cell: the context is looked up once here.
  m_kit = &KitContext::of(this);
  follow();
  makeNearViewWhenLaidOut();
}

void ProductGrid::moveEvent(QMoveEvent *) {
  makeNearViewWhenLaidOut();
}

bool ProductGrid::event(QEvent *event) {
  if (event->type() != kNearViewCheck) return QWidget::event(event);
  // Cleared before the layouts run, so that a move or resize they cause can post a fresh check.
  m_checkPosted = false;
  // Passes posted while the others ran come after this check: they run first.
  layOutNow();
  makeNearView();
  return true;
}

void ProductGrid::makeNearViewWhenLaidOut() {
  // One pending check serves any number of moves and resizes. A hidden grid posts none, because
  // showEvent asks again.
  if (m_checkPosted || !isVisible()) return;
  m_checkPosted = true;
  QCoreApplication::postEvent(this, new QEvent(kNearViewCheck), Qt::LowEventPriority);
}

ProductTile *ProductGrid::tileAt(int index) {
  if (index < 0 || index >= m_tiles.size()) return nullptr;
  if (!m_tiles[index]) {
    ProductTile *tile = m_make(index);
    tile->setParent(this);
    tile->setGeometry(cellFor(index));
    m_tiles[index] = tile;
    // A child added to a visible parent stays hidden until shown; in a hidden grid it appears
    // together with the grid.
    if (isVisible()) tile->show();
  }
  return m_tiles[index];
}

QRect ProductGrid::cellFor(int index) const {
  const QMarginsF pad = m_insetByPage ? pagePadding(this) : QMarginsF();
  const double inner = innerWidth(width());
  const int columns = columnsFor(inner, compact());
  const double tileWidth = (inner - (columns - 1) * gap) / columns;
  const double tileHeight = this->tileHeight(tileWidth);
  const QMarginsF overflow = ProductTile::overflow();
  double x = pad.left() + (index % columns) * (tileWidth + gap);
  if (layoutDirection() == Qt::RightToLeft) x = width() - x - tileWidth;
  const double y = overflow.top() + (index / columns) * (tileHeight + gap);
  // The cell grows by the overflow, so the tile widget has room for its shadow and badge around
  // the panel. ProductTile::pressArea takes the same margins off again.
  return QRectF(x, y, tileWidth, tileHeight).marginsAdded(overflow).toRect();
}

void ProductGrid::place() {
  for (qsizetype i = 0; i < m_tiles.size(); ++i)
    if (m_tiles[i]) m_tiles[i]->setGeometry(cellFor(int(i)));
  makeNearViewWhenLaidOut();
}

void ProductGrid::follow() {
  QScrollArea *view = nullptr;
  for (QWidget *w = parentWidget(); w && !view; w = w->parentWidget())
    view = qobject_cast<QScrollArea *>(w);
  if (view == m_view) return;
  if (m_view) disconnect(m_view->verticalScrollBar(), nullptr, this, nullptr);
  m_view = view;
  if (m_view)
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ProductGrid::makeNearView);
}

void ProductGrid::makeNearView() {
  if (m_tiles.isEmpty() || width() <= 0 || !isVisible()) return;
  if (!m_view) {
    for (int i = 0; i < m_tiles.size(); ++i) tileAt(i);
    return;
  }
  QWidget *viewport = m_view->viewport();
  const QRect shown(mapFrom(viewport, QPoint(0, 0)), viewport->size());
  // Adds one viewport height above and below, then cuts to the grid: a 600 px view starting at
  // 1200 covers 600 to 1799.
  const QRect near = shown.adjusted(0, -shown.height(), 0, shown.height()) & rect();
  if (near.isEmpty()) return;
  const int columns = columnsFor(innerWidth(width()), compact());
  const QRect first = cellFor(0);
  // Index `columns` is the first cell of the second row. This is pure arithmetic, so it works even
  // when the grid has one row.
  const int step = cellFor(columns).top() - first.top();
  if (step <= 0) {
    for (int i = 0; i < m_tiles.size(); ++i) tileAt(i);
    return;
  }
  // With a first cell from 0 to 199 and a step of 212, a top of 600 gives row 1, one row early,
  // and a bottom of 1500 gives row 7. In 3 columns that makes tiles 3 to 23, or up to the last
  // product.
  const int firstRow = std::max(0, (near.top() - first.bottom()) / step);
  const int lastRow = std::max(0, (near.bottom() - first.top()) / step);
  const int from = firstRow * columns;
  const int to = std::min(int(m_tiles.size()), (lastRow + 1) * columns);
  for (int i = from; i < to; ++i) tileAt(i);
}
