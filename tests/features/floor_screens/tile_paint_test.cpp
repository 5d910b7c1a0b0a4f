#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/app_theme.h"
#include "design/kit_context.h"
#include "features/floor/floor_table_tile.h"
#include "features/order/product_image.h"
#include "features/order/product_tile.h"
#include "support/image_gap.h"

#include <QPainter>

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// A window with a kit context, where a tile is shown next to a fresh one for comparison.
struct TileWindow {
  TileWindow() {
    kit = new KitContext(&window);
    kit->setAccessibility({});
    window.resize(520, 300);
  }
  template <class Tile>
  Tile *place(Tile *tile, const QRect &geometry) {
    tile->setParent(&window);
    tile->setGeometry(geometry);
    tile->show();
    return tile;
  }
  QWidget window;
  KitContext *kit;
};

// How the tile looks once its fade (a sold-out tile dims) has come to rest.
QImage look(Pressable *tile) {
  const double rest = tile->isTapEnabled() ? 1.0 : tokens::opacity::disabled;
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(tile->contentOpacity() - rest) < 1e-9; }));
  return tile->grab().toImage();
}

FloorTableTile::Fields busyTable() {
  FloorTableTile::Fields fields;
  fields.name = QStringLiteral("Terrace 12");
  fields.status = TableState::attention;
  fields.total = 12500;
  fields.itemCount = 3;
  fields.openFor = std::chrono::minutes(47);
  fields.capacity = 4;
  return fields;
}

// Tiles keep what they paint between frames: once their fields, size or theme change they
// paint what a tile made afresh for them paints.
TEST(TilePaint, FloorTileFollowsItsFieldsSizeAndTheme) {
  StateScope scope;
  Translations &translations = scope.read<Translations>();
  TileWindow w;
  FloorTableTile::Fields free;
  free.name = QStringLiteral("Terrace 12");
  free.capacity = 4;
  auto *tile = w.place(new FloorTableTile(free, translations), QRect(10, 10, 230, 210));
  w.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
  const QImage wasFree = look(tile);

  tile->setFields(busyTable());
  auto *fresh = w.place(new FloorTableTile(busyTable(), translations), QRect(260, 10, 230, 210));
  EXPECT_NE(look(tile), wasFree);
  EXPECT_EQ(look(tile), look(fresh));

  FloorTableTile::Fields later = busyTable();
  later.openFor = std::chrono::minutes(48);
  tile->setFields(later);
  fresh->setFields(later);
  EXPECT_EQ(look(tile), look(fresh));

  tile->resize(150, 160);
  auto *narrow = w.place(new FloorTableTile(later, translations), QRect(260, 10, 150, 160));
  EXPECT_EQ(look(tile), look(narrow));

  const QImage light = look(tile);
  w.kit->setTheme(buildAppTheme(Brightness::dark));
  auto *dark = w.place(new FloorTableTile(later, translations), QRect(260, 10, 150, 160));
  EXPECT_NE(look(tile), light);
  EXPECT_EQ(look(tile), look(dark));
}

TEST(TilePaint, ProductTileFollowsItsStateSizeAndTheme) {
  TileWindow w;
  ProductTile::Fields fields;
  fields.name = QStringLiteral("Grilled halloumi with a long name on three lines");
  fields.price = 18950;
  fields.soldOutLabel = QStringLiteral("Sold out");
  auto *tile = w.place(new ProductTile(fields), QRect(10, 10, 190, 260));
  w.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
  const QImage available = look(tile);

  tile->setSoldOut(true);
  ProductTile::Fields soldOut = fields;
  soldOut.soldOut = true;
  auto *fresh = w.place(new ProductTile(soldOut), QRect(260, 10, 190, 260));
  EXPECT_NE(look(tile), available);
  EXPECT_EQ(look(tile), look(fresh));

  tile->resize(130, 220);  // Two name lines instead of three.
  auto *narrow = w.place(new ProductTile(soldOut), QRect(260, 10, 130, 220));
  EXPECT_EQ(look(tile), look(narrow));

  const QImage light = look(tile);
  w.kit->setTheme(buildAppTheme(Brightness::dark));
  auto *dark = w.place(new ProductTile(soldOut), QRect(260, 10, 130, 220));
  EXPECT_NE(look(tile), light);
  EXPECT_EQ(look(tile), look(dark));
}

// A picture placeholder copied from its kept image looks as one painted shape by shape,
// wherever it falls inside a pixel, in either theme and sold out.
TEST(TilePaint, KeptPlaceholderLooksAsOnePaintedShapeByShape) {
  struct Case {
    const char *name;
    bool dark;
    bool soldOut;
    QRectF area;
  } const cases[] = {
      {"light", false, false, QRectF(20, 16, 150, 117)},
      {"fractional", false, false, QRectF(20.5, 16.25, 149.5, 116.6)},
      {"dark", true, false, QRectF(33, 7, 120, 93.6)},
      {"sold out", false, true, QRectF(20, 16, 150, 117)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TileWindow w;
    w.kit->setTheme(buildAppTheme(c.dark ? Brightness::dark : Brightness::light));
    const ProductImage image(QStringLiteral("Halloumi"), std::nullopt, c.soldOut);
    auto paint = [&](GlassPaint how) {
      QImage out(200, 150, QImage::Format_ARGB32_Premultiplied);
      out.fill(QColor(0xE8, 0xDF, 0xD3));
      QPainter p(&out);
      p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                       QPainter::SmoothPixmapTransform);
      image.paint(p, c.area, &w.window, nullptr, how);
      image.paint(p, c.area, &w.window, nullptr, how);  // The second from the kept image.
      return out;
    };
    const QImage direct = paint(GlassPaint::direct);
    const QImage layered = paint(GlassPaint::layered);
    EXPECT_LE(largestChannelGap(layered, direct), 2);
    EXPECT_NE(direct.pixel(c.area.center().toPoint()), QColor(0xE8, 0xDF, 0xD3).rgba());
  }
}

}  // namespace
