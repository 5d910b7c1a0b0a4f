#include "design/ambient_background.h"
#include "design/app_theme.h"
#include "design/blur.h"
#include "design/glass_painter.h"
#include "design/kit_context.h"
#include "design/shadow_cache.h"
#include "support/image_gap.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A 640 x 480 window on the ambient background, with a widget over all of it that panels
// are painted for.
struct GlassLayersPage {
  explicit GlassLayersPage(bool dark = false) {
    kit = new KitContext(&window);
    kit->setTheme(buildAppTheme(dark ? Brightness::dark : Brightness::light));
    window.resize(640, 480);
    ambient = new AmbientBackground(&window);
    ambient->setGeometry(window.rect());
    panel = new QWidget(ambient);
    panel->setGeometry(window.rect());
    window.show();
  }
  QWidget window;
  KitContext *kit;
  AmbientBackground *ambient;
  QWidget *panel;
};

struct GlassLayersCase {
  const char *name;
  GlassQuality quality;
  bool frosted;
  bool tinted;
  bool dark;
  QRectF rect;
  bool layerBackdrop;  // A scaled backdrop (content under a bar) instead of the page's own.
};

// Panels put together from kept layers look as panels painted shape by shape, wherever they
// lie on the page backdrop and whichever backdrop they frost.
TEST(GlassLayers, LookTheSameAsPanelsPaintedShapeByShape) {
  const GlassLayersCase cases[] = {
      {"frosted full", GlassQuality::full, true, false, false, QRectF(40, 30, 210, 190), false},
      {"frosted moved", GlassQuality::full, true, false, false, QRectF(310, 250, 210, 190), false},
      {"tinted dark", GlassQuality::full, true, true, true, QRectF(60, 90, 180, 120), false},
      {"reduced", GlassQuality::reduced, true, false, false, QRectF(40, 30, 210, 190), false},
      {"solid", GlassQuality::solid, true, true, false, QRectF(40, 30, 210, 190), false},
      {"plain", GlassQuality::full, false, false, true, QRectF(100, 60, 300, 64), false},
      {"scaled backdrop", GlassQuality::full, true, false, false, QRectF(40, 30, 210, 190), true},
      // Wider than its corners and shadows need: its layers are painted narrower and grown.
      {"wide frosted", GlassQuality::full, true, false, false, QRectF(16, 40, 608, 230), false},
      {"wide tinted dark", GlassQuality::full, true, true, true, QRectF(21, 150, 597, 180), false},
      {"wide solid", GlassQuality::solid, true, false, false, QRectF(16, 40, 608, 230), false},
      {"wide plain", GlassQuality::full, false, false, false, QRectF(10, 300, 620, 90), false},
  };
  for (const GlassLayersCase &c : cases) {
    SCOPED_TRACE(c.name);
    GlassLayersPage page(c.dark);
    QWidget &window = page.window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const GlassPalette &palette = page.kit->palette();
    GlassStyle style;
    style.frosted = c.frosted;
    if (c.tinted) style.tint = palette.accent;
    QImage small(160, 120, QImage::Format_ARGB32_Premultiplied);
    small.fill(QColor(40, 120, 200));
    BackdropSource source = backdropBehind(page.panel, c.rect);
    if (c.layerBackdrop)
      source = [&](double, QPainter &) {
        return Backdrop{small, QRectF(c.rect.topLeft() / 4, c.rect.size() / 4)};
      };
    auto paint = [&](GlassPaint how) {
      QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
      image.fill(palette.background);
      ShadowCache shadows;
      QPainter painter(&image);
      paintGlass(painter, c.rect, style, palette, c.quality, shadows, source, how);
      // Twice: the second frame comes from the kept layers.
      paintGlass(painter, c.rect, style, palette, c.quality, shadows, source, how);
      return image;
    };
    const QImage layered = paint(GlassPaint::layered);
    const QImage direct = paint(GlassPaint::direct);
    EXPECT_LE(largestChannelGap(layered, direct), 3);
    // The frost really is there: the panel differs from the plain background under it.
    EXPECT_NE(layered.pixel(c.rect.center().toPoint()), QColor(palette.background).rgba());
  }
}

// Over an opaque backdrop a panel's middle rows go straight onto the target: the very pixels
// of the panel put together first, in either theme, tinted or not, wherever it lies.
TEST(GlassLayers, OpaqueBackdropGoesStraightOntoTheTargetWithTheSamePixels) {
  const struct {
    const char *name;
    bool dark;
    bool tinted;
    QRectF rect;
  } cases[] = {
      {"light", false, false, QRectF(40, 30, 210, 190)},
      {"dark tinted", true, true, QRectF(311, 203, 180, 120)},
      {"pill", false, false, QRectF(100, 60, 300, 40)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    GlassLayersPage page(c.dark);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page.window));
    const GlassPalette &palette = page.kit->palette();
    GlassStyle style;
    style.frosted = true;
    style.radius = c.rect.height() < 48 ? c.rect.height() / 2 : 24;
    if (c.tinted) style.tint = palette.accent;
    const BackdropSource page_ = backdropBehind(page.panel, c.rect);
    auto paint = [&](bool opaque) {
      QImage image(page.window.size(), QImage::Format_ARGB32_Premultiplied);
      image.fill(QColor(200, 40, 90));
      ShadowCache shadows;
      QPainter painter(&image);
      const BackdropSource source = [&](double sigma, QPainter &on) {
        Backdrop b = page_(sigma, on);
        EXPECT_TRUE(b.opaque);
        b.opaque = opaque;
        return b;
      };
      paintGlass(painter, c.rect, style, palette, GlassQuality::full, shadows, source);
      return image;
    };
    EXPECT_EQ(paint(true), paint(false));
  }
}

// A rounded fill copied from its kept image gives the very pixels of the fill itself.
TEST(GlassLayers, KeptRoundedFillGivesTheSamePixels) {
  const struct {
    const char *name;
    QRectF rect;
    double radius;
    QColor colour;
  } cases[] = {
      {"accent pill", QRectF(12, 10, 120, 40), 20, QColor(0xC2, 0x6A, 0x2E)},
      {"faint pill", QRectF(30, 22, 96, 36), 18, QColor(20, 16, 12, 18)},
      {"card", QRectF(8, 6, 150, 110), 24, QColor(255, 255, 255, 140)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto paint = [&](GlassPaint how) {
      QImage image(200, 140, QImage::Format_ARGB32_Premultiplied);
      QLinearGradient beneath(0, 0, 200, 140);
      beneath.setColorAt(0, QColor(0xF3, 0xE7, 0xD9));
      beneath.setColorAt(1, QColor(0x3B, 0x5B, 0x8C, 200));
      image.fill(Qt::transparent);
      QPainter painter(&image);
      painter.fillRect(image.rect(), beneath);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.translate(7, 3);
      ShadowCache shadows;
      paintRoundedFill(painter, c.rect, c.radius, c.colour, shadows, how);
      paintRoundedFill(painter, c.rect.translated(0, 0), c.radius, c.colour, shadows, how);
      return image;
    };
    EXPECT_EQ(paint(GlassPaint::layered), paint(GlassPaint::direct));
  }
}

// The page backdrop is stretched band by band as panels ask for it; the bands meet as the
// whole image stretched at once would.
TEST(GlassLayers, PageBackdropBandsMeetWithoutASeam) {
  GlassLayersPage page;
  QWidget &window = page.window;
  AmbientBackground *ambient = page.ambient;
  QWidget *panel = page.panel;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Two panels, one above the other, across band edges.
  ambient->backdropFor(panel, QRectF(20, 10, 200, 50), 24);
  const Backdrop lower = ambient->backdropFor(panel, QRectF(20, 60, 200, 90), 24);
  const QImage small = downscaledBlur(ambient->image(), 24 * 0.5, 0.5);
  QImage whole(window.size(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&whole);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(whole.rect()), small, QRectF(0, 0, 640 * 0.25, 480 * 0.25));
  p.end();
  const QRect rows(20, 10, 200, 140);
  EXPECT_EQ(largestChannelGap(lower.image.copy(rows), whole.copy(rows)), 0);
}

}  // namespace
