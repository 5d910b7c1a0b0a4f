#include "design/ambient_background.h"
#include "design/app_theme.h"
#include "design/glass_painter.h"
#include "design/kit_context.h"
#include "design/shadow_cache.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The largest difference of any channel between two images of one size.
int largestChannelGap(const QImage &a, const QImage &b) {
  int gap = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      gap = std::max({gap, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                      std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  return gap;
}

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
  };
  for (const GlassLayersCase &c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    auto *kit = new KitContext(&window);
    kit->setTheme(buildAppTheme(c.dark ? Brightness::dark : Brightness::light));
    window.resize(640, 480);
    auto *ambient = new AmbientBackground(&window);
    ambient->setGeometry(window.rect());
    auto *panel = new QWidget(ambient);
    panel->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const GlassPalette &palette = kit->palette();
    GlassStyle style;
    style.frosted = c.frosted;
    if (c.tinted) style.tint = palette.accent;
    QImage small(160, 120, QImage::Format_ARGB32_Premultiplied);
    small.fill(QColor(40, 120, 200));
    BackdropSource source = backdropBehind(panel, c.rect);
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

}  // namespace
