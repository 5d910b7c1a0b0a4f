#include "design/ambient_background.h"
#include "design/ambient_image_cache.h"
#include "design/glass_painter.h"
#include "design/glass_surface.h"
#include "design/kit_context.h"
#include "design/kit_scroll_style.h"
#include "design/prepared_backdrop.h"
#include "image_gap.h"
#include "run_task.h"

#include <QPainter>
#include <QRadialGradient>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QImage paintPanel(const GlassStyle &style, GlassQuality q, const GlassPalette &p) {
  QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  ShadowCache shadows;
  QPainter painter(&image);
  paintGlass(painter, QRectF(10, 10, 100, 60), style, p, q, shadows);
  return image;
}

TEST(GlassSurface, FillByQualityStrengthAndTint) {
  const GlassPalette p = GlassPalette::fromSeed(Brightness::light);
  GlassStyle plain;
  EXPECT_EQ(glassFillFor(p, plain, GlassQuality::full), p.glassFill);
  EXPECT_EQ(glassFillFor(p, plain, GlassQuality::reduced), p.glassFillStrong);
  EXPECT_EQ(glassFillFor(p, plain, GlassQuality::solid), p.solidSurface);
  GlassStyle tinted;
  tinted.tint = QColor::fromRgba(0xFF2FB67C);
  const QColor fill = glassFillFor(p, tinted, GlassQuality::full);
  EXPECT_LT(fill.alpha(), 255);
  EXPECT_NE(fill.rgb(), tinted.tint->rgb());
  EXPECT_NE(fill, p.glassFill);
}

TEST(GlassSurface, SolidPanelIsOpaqueAndFlat) {
  const GlassPalette p = GlassPalette::fromSeed(Brightness::dark);
  GlassStyle style;
  style.frosted = true;
  style.strong = true;
  const QImage img = paintPanel(style, GlassQuality::solid, p);
  // Flat solid fill at the top and the bottom of the panel, no sheen.
  EXPECT_EQ(img.pixelColor(60, 14).rgba(), p.solidSurface.rgba());
  EXPECT_EQ(img.pixelColor(60, 60).rgba(), p.solidSurface.rgba());
  // Only the small shadow: nothing a few pixels below the panel.
  EXPECT_EQ(img.pixelColor(60, 76).alpha(), 0);
}

TEST(GlassSurface, GlassPanelIsTranslucentWithASheenAtTheTop) {
  const GlassPalette p = GlassPalette::fromSeed(Brightness::light);
  const QImage img = paintPanel(GlassStyle{}, GlassQuality::full, p);
  const QColor top = img.pixelColor(60, 14), bottom = img.pixelColor(60, 60);
  EXPECT_LT(bottom.alpha(), 255);
  EXPECT_GT(top.alpha(), bottom.alpha());  // The sheen is denser than the fill.
}

TEST(GlassSurface, FrostedPanelShowsTheBlurredBackdropOnlyAboveSolid) {
  QWidget window;
  auto *kit = new KitContext(&window);
  window.resize(400, 300);
  auto *ambient = new AmbientBackground(&window);
  ambient->setGeometry(window.rect());
  GlassStyle style;
  style.frosted = true;
  auto *panel = new GlassSurface(style, ambient);
  panel->setGeometry(50, 50, 200, 120);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  int calls = 0;
  auto source = backdropBehind(panel, panel->panelRect());
  ASSERT_TRUE(source);
  QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter scratchPainter(&scratch);
  const Backdrop full = source(24, scratchPainter);
  EXPECT_FALSE(full.image.isNull());
  EXPECT_FALSE(full.source.isEmpty());
  ShadowCache shadows;
  QImage img(400, 300, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&img);
  paintGlass(painter, QRectF(10, 10, 100, 60), style, kit->palette(), GlassQuality::solid, shadows,
             [&](double, QPainter &) {
               ++calls;
               return full;
             });
  paintGlass(painter, QRectF(10, 10, 100, 60), style, kit->palette(), GlassQuality::reduced,
             shadows, [&](double sigma, QPainter &) {
               ++calls;
               EXPECT_EQ(sigma, 12);  // Half of 24 at reduced.
               return full;
             });
  EXPECT_EQ(calls, 1);
}

TEST(AmbientBackground, KeyIsHalfTheAreaRoundedUp) {
  const GlassPalette p = GlassPalette::fromSeed(Brightness::light);
  const AmbientKey key = AmbientBackground::keyFor(QSize(1280, 820), p);
  EXPECT_EQ(key.width, 640);
  EXPECT_EQ(key.height, 410);
  EXPECT_EQ(AmbientBackground::keyFor(QSize(1001, 600), p).width, 501);
  EXPECT_FALSE(key.dark);
  AmbientKey same = key;
  EXPECT_EQ(qHash(same), qHash(key));
  same.colours.swapItemsAt(0, 1);
  EXPECT_FALSE(same == key);
  EXPECT_FALSE(
      AmbientBackground::keyFor(QSize(1280, 820), GlassPalette::fromSeed(Brightness::dark)) == key);
}

TEST(AmbientImageCache, KeepsTheFourMostRecentBackdrops) {
  const GlassPalette p = GlassPalette::fromSeed(Brightness::light);
  AmbientImageCache cache;
  auto key = [&](int w) { return AmbientBackground::keyFor(QSize(w, 300), p); };
  for (int w : {200, 300, 400, 500}) cache.get(key(w));
  cache.get(key(200));
  EXPECT_EQ(cache.renders(), 4);  // Four sizes and back: no repaint.
  cache.get(key(600));            // A fifth evicts the least recent (300).
  cache.get(key(300));
  EXPECT_EQ(cache.renders(), 6);
  EXPECT_EQ(cache.size(), 4);
  const QImage a = cache.get(key(300)), b = cache.get(key(300));
  EXPECT_EQ(a.cacheKey(), b.cacheKey());  // Pages of one size share one image.
}

TEST(AmbientImageCache, BlobsAreBrighterAtTheirCentresThanTheBackgroundElsewhere) {
  const GlassPalette p = GlassPalette::fromSeed(Brightness::light);
  const QImage img = AmbientImageCache::render(AmbientBackground::keyFor(QSize(1280, 820), p));
  EXPECT_EQ(img.size(), QSize(640, 410));
  EXPECT_NE(img.pixelColor(51, 8).rgb(), p.background.rgb());  // Centre of blob 1.
  EXPECT_EQ(img.pixelColor(639, 409).alpha(), 255);
}

// A page polished before the layout gives it its size (as every page is, when its window is
// shown) paints its backdrop once, at the size it is shown at, in the theme it is shown in.
TEST(AmbientBackground, APageLaidOutAsItIsShownPaintsItsBackdropOnce) {
  QWidget window;
  auto *kit = new KitContext(&window);
  auto *layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *page = new AmbientBackground;
  layout->addWidget(page);
  kit->setTheme(buildAppTheme(Brightness::dark));
  window.resize(500, 300);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(kit->ambientCache().renders(), 1);
  EXPECT_EQ(page->key(), AmbientBackground::keyFor(QSize(500, 300), kit->palette()));
  EXPECT_TRUE(page->key().dark);
  EXPECT_FALSE(page->image().isNull());
  // Shown, it follows a change of theme at once.
  kit->setTheme(buildAppTheme(Brightness::light));
  EXPECT_FALSE(page->key().dark);
  EXPECT_EQ(kit->ambientCache().renders(), 2);
}

// A backdrop worked out ahead is the one the cache gives for its key, and its stretched copy
// the one made for its pixels, without painting either again; any other key or size is
// painted as before.
TEST(AmbientImageCache, ABackdropWorkedOutAheadIsTheOneAskedFor) {
  const GlassPalette p = GlassPalette::fromSeed(Brightness::light);
  const AmbientKey key = AmbientBackground::keyFor(QSize(401, 303), p);
  const QSize pixels(401, 303);
  AmbientImageCache cache;
  cache.adopt(std::make_unique<PreparedBackdrop>(key, pixels, 1.0));
  const QImage small = cache.get(key);
  EXPECT_EQ(cache.renders(), 1);
  EXPECT_EQ(largestChannelGap(small, AmbientImageCache::render(key)), 0);
  int made = 0;
  const auto make = [&] {
    ++made;
    return QPixmap::fromImage(AmbientImageCache::stretchedCopy(small, pixels, true, 1.0));
  };
  const std::shared_ptr<const QPixmap> stretched = cache.stretched(key, pixels, make);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(largestChannelGap(stretched->toImage(), make().toImage()), 0);
  EXPECT_EQ(stretched->toImage().format(), QImage::Format_RGB32);  // an opaque backdrop
  made = 0;
  (void)cache.stretched(key, QSize(402, 303), make);
  EXPECT_EQ(made, 1);
  const AmbientKey other = AmbientBackground::keyFor(QSize(600, 400), p);
  (void)cache.get(other);
  EXPECT_EQ(cache.renders(), 2);
  // A copy not asked for is dropped with the cache, its worker waited for.
  AmbientImageCache dropped;
  dropped.adopt(std::make_unique<PreparedBackdrop>(other, QSize(600, 400), 1.0));
}

// Pages that show the same backdrop at the same size share its full-size forms (the stretched
// backdrop, the frost of each blur), which go with the last page that shows them.
TEST(AmbientImageCache, PagesOfOneBackdropShareItsFullSizeForms) {
  QWidget window;
  auto *kit = new KitContext(&window);
  window.resize(400, 300);
  auto *first = new AmbientBackground(&window);
  auto *second = new AmbientBackground(&window);
  auto *other = new AmbientBackground(&window);
  first->setGeometry(window.rect());
  second->setGeometry(window.rect());
  other->setGeometry(0, 0, 200, 300);
  window.show();
  for (AmbientBackground *page : {first, second, other}) {
    (void)page->grab();
    page->backdropFor(page, QRectF(10, 10, 100, 50), 12);
  }
  // The stretched forms are made once the sizes have settled.
  EXPECT_TRUE(testing_support::waitUntil([&] { return kit->ambientCache().sharedForms() == 4; }))
      << kit->ambientCache().sharedForms();  // two sizes, each stretched and frosted
  delete first;
  EXPECT_EQ(kit->ambientCache().sharedForms(), 4);
  delete second;
  EXPECT_EQ(kit->ambientCache().sharedForms(), 2);
}

// A page's first frame, and its first at a new size, are drawn before the full-size copy of
// its backdrop exists, stretching the half-size backdrop as they go; the copy is made after,
// and the frames drawn from it are the same pixels, light and dark.
TEST(AmbientImageCache, AFrameBeforeTheStretchedCopyIsTheSamePixelsAsOneFromIt) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    QWidget window;
    auto *kit = new KitContext(&window);
    kit->setTheme(buildAppTheme(brightness));
    window.resize(401, 303);
    auto *page = new AmbientBackground(&window);
    page->setGeometry(window.rect());
    window.show();
    const auto heldSize = [&] {
      return kit->ambientCache().heldStretched(page->key(), page->size()).get();
    };
    for (const QSize size : {QSize(401, 303), QSize(517, 288)}) {  // shown, then resized
      SCOPED_TRACE(size.width());
      page->resize(size);
      const QImage before = page->grab().toImage();
      EXPECT_EQ(heldSize(), nullptr);  // nothing full-size on the size's first frame
      ASSERT_TRUE(testing_support::waitUntil([&] { return heldSize() != nullptr; }));
      const QImage after = page->grab().toImage();
      EXPECT_EQ(largestChannelGap(before, after), 0);
      EXPECT_NE(before.pixel(20, 5), before.pixel(size.width() - 10, size.height() - 10));
    }
  }
}

// The backdrop as a painter draws it: the background, then each blob an ellipse filled with a
// radial gradient from its colour to nothing.
QImage paintedBackdrop(const AmbientKey &key) {
  QImage image(key.width, key.height, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(image.rect(), key.background);
  const double w = key.width, h = key.height;
  const double m = std::clamp(std::min(w, h) / 0.5, 320.0, 1400.0);
  const struct {
    double x, y, radius;
  } blobs[] = {{0.08, 0.02, 0.95}, {0.98, 0.30, 0.85}, {0.30, 1.02, 1.05}};
  for (int i = 0; i < 3; ++i) {
    const QPointF centre(blobs[i].x * w, blobs[i].y * h);
    const double r = m * 0.5 * blobs[i].radius;
    QColor from = key.colours[i], to = key.colours[i];
    from.setAlphaF(key.dark ? 0.55 : 0.75);
    to.setAlphaF(0);
    QRadialGradient g(centre, r);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, r, r);
  }
  return image;
}

// The backdrop is worked out pixel by pixel rather than painted; it must look the same (the
// painter's gradient steps through a table of colours, hence a few levels apart here and there).
TEST(AmbientImageCache, BackdropMatchesThePaintedBlobs) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark})
    for (const QSize &area : {QSize(1280, 820), QSize(480, 820), QSize(333, 157)}) {
      const AmbientKey key = AmbientBackground::keyFor(area, GlassPalette::fromSeed(brightness));
      EXPECT_LE(largestChannelGap(AmbientImageCache::render(key), paintedBackdrop(key)), 3)
          << area.width() << " × " << area.height();
    }
}

}  // namespace

namespace {

// The kit's scroll bar: thin, no arrow buttons, a thumb of the theme's text colour that runs
// the whole track.
TEST(KitScrollStyle, ThinBarWithoutArrowsAndAThemedThumb) {
  QWidget window;
  auto *kit = new KitContext(&window);
  kit->setTheme(buildAppTheme(Brightness::dark));
  window.resize(200, 300);
  KitScrollStyle style(QStringLiteral("Fusion"));
  auto *bar = new QScrollBar(Qt::Vertical, &window);
  bar->setStyle(&style);
  bar->setRange(0, 900);
  bar->setPageStep(300);
  EXPECT_EQ(bar->sizeHint().width(), tokens::size::scrollBar);
  bar->setGeometry(0, 0, bar->sizeHint().width(), 300);
  window.show();
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = Qt::Vertical;
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.pageStep = bar->pageStep();
  option.sliderPosition = 0;
  EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar)
                  .isEmpty());
  const QRect thumb =
      style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
  EXPECT_EQ(thumb.top(), 0) << "no arrow above";
  EXPECT_EQ(thumb.height(), 75) << "a quarter of the track for a quarter of the range";
  bar->setValue(900);
  option.sliderPosition = 900;
  EXPECT_EQ(
      style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).bottom(),
      299)
      << "no arrow below";

  const QImage image = bar->grab().toImage();
  const QColor middle = image.pixelColor(tokens::size::scrollBar / 2, 260);
  const QColor edge = image.pixelColor(0, 260);
  EXPECT_GT(middle.lightness(), edge.lightness()) << "a light thumb on a dark page";
}

}  // namespace
