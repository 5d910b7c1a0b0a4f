#include "design/app_theme.h"
#include "design/blur.h"
#include "design/byte_lru.h"
#include "design/column_slices.h"
#include "design/glass_painter.h"
#include "design/image_bands.h"
#include "design/shadow_cache.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
// a panel painted from them again paints what it painted when they were made.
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
  const QImage first = paint(shadows, 760);  // made and kept in pieces
  paint(shadows, 750);
  paint(shadows, 740);
  const int blurs = shadows.renders();
  EXPECT_EQ(paint(shadows, 760), first);
  EXPECT_EQ(shadows.renders(), blurs) << "painted from its pieces, not made again";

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

// An image with a long run of equal columns between uneven ends, over a target that is not
// plain: what drawing it shows, and where.
struct SlicedPicture {
  SlicedPicture() {
    image.fill(Qt::transparent);
    QPainter on(&image);
    on.setRenderHint(QPainter::Antialiasing);
    QLinearGradient down(0, 0, 0, image.height());
    down.setColorAt(0, QColor(250, 250, 255, 90));
    down.setColorAt(1, QColor(20, 60, 200, 200));
    on.setBrush(down);
    on.setPen(QPen(QColor(255, 255, 255, 140), 1));
    on.drawRoundedRect(QRectF(0.5, 0.5, image.width() - 1, image.height() - 1), 30, 30);
  }
  static QImage target() {
    QImage t(720, 200, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) t.setPixel(x, y, qRgba(x % 256, y, (x * y) % 256, 255));
    return t;
  }
  QImage image{QSize(700, 180), QImage::Format_ARGB32_Premultiplied};
};

// Any part of an image drawn from its pieces, ends, run and their seams, is the very pixels of
// that part drawn from the image; kept whole, the same.
TEST(ColumnSlices, DrawnFromThePiecesAsFromTheWholeImage) {
  const SlicedPicture picture;
  const ColumnSlices slices = sliceColumns(picture.image);
  ASSERT_TRUE(slices.sliced());
  const ColumnSlices kept{picture.image, picture.image.width(), picture.image.width()};
  const int runEnd = slices.left + slices.run();
  const QRect parts[] = {
      picture.image.rect(),
      QRect(3, 5, slices.left + 10, 100),     // the left end into the run
      QRect(runEnd - 20, 0, 40, 180),         // the run into the right end
      QRect(slices.left + 100, 20, 300, 70),  // the run alone
      QRect(runEnd + 2, 10, 5, 5),            // the right end alone
      QRect(-10, -10, 50, 50),                // partly outside the image
  };
  for (const QRect &part : parts) {
    SCOPED_TRACE(testing::Message()
                 << part.x() << "," << part.y() << " " << part.width() << "x" << part.height());
    QImage fromWhole = SlicedPicture::target();
    QImage fromPieces = fromWhole;
    QImage fromKept = fromWhole;
    {
      QPainter on(&fromWhole);
      drawImageInBands(on, QPointF(7, 9), picture.image, part & picture.image.rect());
    }
    // Where the part's own top-left goes, for its clipped part to land at (7, 9).
    const QPointF at =
        QPointF(7, 9) - QPointF((part & picture.image.rect()).topLeft() - part.topLeft());
    {
      QPainter on(&fromPieces);
      drawColumnSlices(on, at, slices, part);
    }
    {
      QPainter on(&fromKept);
      drawColumnSlices(on, at, kept, part);
    }
    EXPECT_EQ(fromPieces, fromWhole);
    EXPECT_EQ(fromKept, fromWhole);
  }
}

// A panel's layers as paintGlass makes them: a shadow, a face with its sheen and hairline,
// and its shape's mask.
PanelLayers panelLayersFor(const QSize &size, double radius) {
  PanelLayers layers;
  const ShadowSpec spec{QColor(0, 0, 30, 70), QPointF(0, 6), 24, -6};
  layers.shadows = wholeShadow(QSizeF(size), radius, spec, 1.0);
  const double margin = std::ceil(shadowSigma(spec.blurRadius) * 3);
  layers.shadowsAt = QPointF(-spec.spread, -spec.spread) + spec.offset - QPointF(margin, margin);
  layers.face = QImage(size, QImage::Format_ARGB32_Premultiplied);
  layers.face.fill(Qt::transparent);
  {
    QPainter on(&layers.face);
    on.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sheen(0, 0, 0, size.height());
    sheen.setColorAt(0, QColor(255, 255, 255, 150));
    sheen.setColorAt(0.3, QColor(240, 244, 250, 110));
    sheen.setColorAt(1, QColor(240, 244, 250, 110));
    on.setBrush(sheen);
    on.setPen(QPen(QColor(255, 255, 255, 180), 1));
    on.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), radius, radius);
  }
  layers.mask = QImage(size, QImage::Format_ARGB32_Premultiplied);
  layers.mask.fill(Qt::transparent);
  {
    QPainter on(&layers.mask);
    on.setRenderHint(QPainter::Antialiasing);
    on.setPen(Qt::NoPen);
    on.setBrush(Qt::black);
    on.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
  }
  auto whole = [&](int y) {
    const auto *line = reinterpret_cast<const QRgb *>(layers.mask.constScanLine(y));
    return std::all_of(line, line + size.width(), [](QRgb px) { return qAlpha(px) == 255; });
  };
  while (layers.wholeFrom < size.height() && !whole(layers.wholeFrom)) ++layers.wholeFrom;
  layers.wholeTo = size.height();
  while (layers.wholeTo > layers.wholeFrom && !whole(layers.wholeTo - 1)) --layers.wholeTo;
  return layers;
}

// A large panel painted from its kept pieces gives the very pixels of the panel painted from
// its whole layers, over every kind of backdrop.
TEST(ColumnSlices, PanelPaintedFromItsPiecesAsFromItsWholeLayers) {
  const QRectF rect(40, 30, 620, 400);
  const PanelLayers layers = panelLayersFor(rect.size().toSize(), 24);
  const PanelPieces pieces = slicePanel(layers);
  ASSERT_TRUE(pieces.shadows.sliced() && pieces.face.sliced() && pieces.mask.sliced());
  auto kept = [](const QImage &image) { return ColumnSlices{image, image.width(), image.width()}; };
  const PanelPieces whole{kept(layers.shadows), layers.shadowsAt, kept(layers.face),
                          kept(layers.mask),    layers.wholeFrom, layers.wholeTo};
  QImage page(720, 480, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      page.setPixel(x, y, qRgba((x * 3) % 256, (y * 5) % 256, (x + y) % 256, 255));
  QImage seeThrough = page.copy();
  seeThrough.fill(QColor(30, 160, 90, 120));
  const struct {
    const char *name;
    Backdrop behind;
  } cases[] = {
      {"no backdrop", {}},
      {"opaque, at the panel's scale", {page, rect, true}},
      {"translucent, at the panel's scale", {seeThrough, rect, false}},
      {"scaled", {page.scaled(180, 120), QRectF(10, 8, 155, 100), true}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto paint = [&](const PanelPieces &from) {
      QImage target(page.size(), QImage::Format_ARGB32_Premultiplied);
      target.fill(QColor(200, 40, 90));
      QPainter painter(&target);
      painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
      paintPanelLayers(painter, rect, 24, from, c.behind);
      return target;
    };
    EXPECT_EQ(paint(pieces), paint(whole));
  }
}

}  // namespace

// A wide panel's layers painted narrower and grown are, layer by layer, the very pixels of
// the same layers painted at the panel's width, at every quality and with a tint.
TEST(KeptLayers, AWidePanelsNarrowPaintedLayersAreThoseOfItsWholeWidth) {
  const GlassPalette light = buildAppTheme(Brightness::light).palette;
  const GlassPalette dark = buildAppTheme(Brightness::dark).palette;
  struct Case {
    const char *name;
    QSize size;
    double radius;
    GlassQuality quality;
    bool dark;
    bool tinted;
  };
  const Case cases[] = {
      {"sign-in panel", QSize(470, 460), 32, GlassQuality::full, false, false},
      {"wide row", QSize(1000, 72), 16, GlassQuality::full, true, true},
      {"reduced", QSize(733, 301), 24, GlassQuality::reduced, false, false},
      {"solid", QSize(640, 200), 24, GlassQuality::solid, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const GlassPalette &palette = c.dark ? dark : light;
    GlassStyle style;
    style.radius = c.radius;
    style.frosted = true;
    if (c.tinted) style.tint = palette.accent;
    ShadowCache cache;
    const PanelPieces narrow = panelPieces(c.size, c.radius, style, palette, c.quality, cache);
    const PanelPieces whole =
        panelPieces(c.size, c.radius, style, palette, c.quality, cache, false);
    // Painted narrower indeed: no layer holds the panel's whole width.
    EXPECT_LT(narrow.face.ends.width(), c.size.width() / 2);
    EXPECT_EQ(narrow.face.width, c.size.width());
    EXPECT_EQ(joinColumns(narrow.face), joinColumns(whole.face));
    EXPECT_EQ(joinColumns(narrow.mask), joinColumns(whole.mask));
    EXPECT_EQ(joinColumns(narrow.shadows), joinColumns(whole.shadows));
    EXPECT_EQ(narrow.shadowsAt, whole.shadowsAt);
    EXPECT_EQ(narrow.wholeFrom, whole.wholeFrom);
    EXPECT_EQ(narrow.wholeTo, whole.wholeTo);
  }
}

// A control sized before the window's first frame has its shadow blurred on a worker thread:
// the same pixels as a shadow made as it is painted, and no blur on the UI thread. Once a
// shadow has been asked for, later ones are made as they are painted.
TEST(KeptLayers, AShadowAskedBeforeTheFirstFrameIsBlurredAheadWithTheSamePixels) {
  const ShadowSpec glow{QColor(40, 90, 200, 90), QPointF(0, 8), 18, -6};
  const QSizeF button(296, 52), later(120, 52);
  ShadowCache ahead, asPainted;
  ahead.prepareShadow(button, 26, glow, 1.0);
  ASSERT_TRUE(ahead.preparesShadows());
  const ShadowImage prepared = ahead.shadowFor(button, 26, glow, 1.0);
  const ShadowImage made = asPainted.shadowFor(button, 26, glow, 1.0);
  EXPECT_EQ(prepared.image, made.image);
  EXPECT_EQ(prepared.origin, made.origin);
  EXPECT_EQ(ahead.renders(), 0);
  EXPECT_GT(asPainted.renders(), 0);
  EXPECT_FALSE(ahead.preparesShadows());
  ahead.prepareShadow(later, 26, glow, 1.0);
  (void)ahead.shadowFor(later, 26, glow, 1.0);
  EXPECT_GT(ahead.renders(), 0);
}

// The first panel of a client has its layers made on a worker thread before it is painted: the
// same pixels as layers made as it is painted, and no blur on the UI thread. Only the first.
TEST(KeptLayers, AClientsFirstPanelIsMadeAheadWithTheSamePixels) {
  const GlassPalette palette = buildAppTheme(Brightness::light).palette;
  GlassStyle style;
  style.radius = 32;
  const auto painted = [&](const QRectF &rect, ShadowCache &cache) {
    QImage image(560, 560, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintGlass(painter, rect, style, palette, GlassQuality::full, cache);
    return image;
  };
  const QRectF first(40, 40, 470, 460), second(40, 40, 300, 200);
  ShadowCache ahead, asPainted;
  prepareGlass(first, style, palette, GlassQuality::full, ahead, 1.0);
  prepareGlass(second, style, palette, GlassQuality::full, ahead, 1.0);
  EXPECT_EQ(painted(first, ahead), painted(first, asPainted));
  EXPECT_EQ(ahead.renders(), 0);
  EXPECT_GT(asPainted.renders(), 0);
  (void)painted(second, ahead);
  EXPECT_GT(ahead.renders(), 0);
}
