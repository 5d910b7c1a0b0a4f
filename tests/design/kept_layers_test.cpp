#include "design/byte_lru.h"
#include "design/column_slices.h"
#include "design/glass_painter.h"
#include "design/shadow_cache.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct Length {
  qsizetype operator()(const QByteArray &value) const { return value.size(); }
};

// Entries go least recently used first, by bytes; a hit counts as a use; a value larger than
// the whole budget is not kept; a new value under a kept key replaces it.
TEST(ByteLru, KeepsTheMostRecentlyUsedWithinItsBytes) {
  ByteLru<int, QByteArray, Length> cache(10);
  cache.insert(1, "aaaa");
  cache.insert(2, "bbbb");
  ASSERT_NE(cache.find(1), nullptr);  // 1 is now the most recent
  cache.insert(3, "cccc");            // 12 bytes: 2 goes
  EXPECT_EQ(cache.find(2), nullptr);
  EXPECT_EQ(*cache.find(1), "aaaa");
  EXPECT_EQ(*cache.find(3), "cccc");
  EXPECT_EQ(cache.bytes(), 8);
  cache.insert(4, "ddddddddddd");  // 11 bytes: never fits
  EXPECT_EQ(cache.find(4), nullptr);
  EXPECT_EQ(cache.size(), 2);
  cache.insert(1, "a");
  EXPECT_EQ(*cache.find(1), "a");
  EXPECT_EQ(cache.bytes(), 5);
}

// Panels of ever new sizes (a window dragged wider and wider) keep the kit's memory bounded,
// and the panel painted last is still kept.
TEST(ByteLru, ShadowCacheStaysWithinItsBudgetAsSizesComeAndGo) {
  ShadowCache shadows;
  QImage target(900, 700, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&target);
  const ShadowSpec spec{QColor(0, 0, 0, 60), QPointF(0, 6), 24, -6};
  for (int width = 300; width < 860; width += 7)
    shadows.paint(painter, QRectF(10, 10, width, 600), 24, spec);
  EXPECT_LE(shadows.bytes(),
            ShadowCache::kShadowBytes + ShadowCache::kLayerBytes + ShadowCache::kPanelBytes);
  const int before = shadows.renders();
  shadows.paint(painter, QRectF(10, 10, 853, 600), 24, spec);
  EXPECT_EQ(shadows.renders(), before);
}

// A tall panel's layers are held at the width of their ends and come back pixel for pixel;
// a panel painted from them paints what one painted from its whole layers does.
TEST(ColumnSlices, PanelLayersComeBackWholeFromTheirEnds) {
  const GlassPalette palette = GlassPalette::fromSeed(Brightness::light);
  const auto paint = [&](ShadowCache &shadows, int height) {
    QImage image(420, 820, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    GlassStyle style;
    style.shadow = true;
    paintGlass(painter, QRectF(20, 20, 350, height), style, palette, GlassQuality::full, shadows);
    return image;
  };
  ShadowCache shadows;
  const QImage first = paint(shadows, 760);  // made, kept in pieces and whole
  // Two more looks push the first one's whole layers out; its pieces stay.
  paint(shadows, 750);
  paint(shadows, 740);
  const int blurs = shadows.renders();
  EXPECT_EQ(paint(shadows, 760), first);
  EXPECT_EQ(shadows.renders(), blurs) << "put together from its pieces, not made again";

  // Their pieces alone.
  PanelLayers layers;
  layers.face = first.copy(20, 20, 350, 760);
  const ColumnSlices face = sliceColumns(layers.face);
  ASSERT_TRUE(face.sliced());
  EXPECT_LT(face.bytes() * 4, layers.face.sizeInBytes());
  EXPECT_EQ(joinColumns(face), layers.face);
  // An image without a long run of equal columns stays whole.
  QImage noise(200, 10, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, qRgba(x, y, 0, 255));
  EXPECT_FALSE(sliceColumns(noise).sliced());
  EXPECT_EQ(joinColumns(sliceColumns(noise)), noise);
}

}  // namespace
