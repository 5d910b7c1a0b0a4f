#include "features/order/product_grid.h"
#include "design/kit_context.h"
#include "features/order/product_tile.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A long menu makes only the tiles near the view, makes more as it scrolls, each in its own
// cell, and makes any other tile when it is asked for.
TEST(ProductGridLazy, MakesTilesAsTheyComeNearTheView) {
  QWidget window;
  new KitContext(&window);
  window.resize(1000, 600);
  auto *view = new QScrollArea(&window);
  view->setWidgetResizable(true);
  view->setGeometry(window.rect());
  int made = 0;
  auto *grid = new ProductGrid(400, [&](int index) {
    ++made;
    ProductTile::Fields fields;
    fields.name = QStringLiteral("Product %1").arg(index);
    return new ProductTile(fields);
  });
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->addWidget(grid);
  column->addStretch(1);
  view->setWidget(content);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The layout settles over a few turns of the loop (heights follow widths).
  for (int turn = 0, last = -1, same = 0; turn < 100 && same < 3; ++turn) {
    QApplication::processEvents();
    const int height = content->height();
    same = height == last ? same + 1 : 0;
    last = height;
  }
  const int columns = grid->columns();
  ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
  EXPECT_GT(made, 0);
  EXPECT_LT(made, 100);
  const int last = grid->count() - 1;
  auto tileNamed = [&](int index) -> ProductTile * {
    for (ProductTile *tile : grid->findChildren<ProductTile *>())
      if (tile->fields().name == QStringLiteral("Product %1").arg(index)) return tile;
    return nullptr;
  };
  EXPECT_EQ(tileNamed(last), nullptr);
  // Down to the last row.
  view->verticalScrollBar()->setValue(grid->geometry().bottom() - view->viewport()->height());
  ProductTile *bottom = tileNamed(last);
  ASSERT_NE(bottom, nullptr);
  EXPECT_TRUE(bottom->isVisible());
  EXPECT_EQ(grid->tileAt(last), bottom);  // Made once.
  // Cells follow the index: a row below its column neighbour.
  ProductTile *above = grid->tileAt(last - columns);
  EXPECT_EQ(above->x(), bottom->x());
  EXPECT_LT(above->y(), bottom->y());
  // The middle of the menu was never near the view: made on demand, once.
  const int before = made;
  ASSERT_EQ(tileNamed(grid->count() / 2), nullptr);
  ASSERT_NE(grid->tileAt(grid->count() / 2), nullptr);
  grid->tileAt(grid->count() / 2);
  EXPECT_EQ(made, before + 1);
  EXPECT_EQ(grid->tileAt(grid->count()), nullptr);
}

}  // namespace
