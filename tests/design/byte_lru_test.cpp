#include "design/byte_lru.h"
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

}  // namespace
