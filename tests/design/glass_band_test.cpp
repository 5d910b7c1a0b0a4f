#include "design/app_theme.h"
#include "design/glass_painter.h"
#include "design/shadow_cache.h"
#include "support/image_gap.h"

#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A page to paint on whose every row and column differs, so a misplaced piece shows.
QImage page(const QSize &size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  QLinearGradient across(0, 0, size.width(), size.height());
  across.setColorAt(0, QColor(0x3a, 0x6e, 0xa5));
  across.setColorAt(0.5, QColor(0xf2, 0xc1, 0x4e));
  across.setColorAt(1, QColor(0x2f, 0xb6, 0x7c));
  painter.fillRect(image.rect(), across);
  return image;
}

// A day card of a long list painted a band at a time looks as the whole card painted shape by
// shape, in the band: at its top, in its middle (under the sheen and below it) and at its
// bottom, light and dark, full and solid.
TEST(GlassBand, PaintsThePartInViewAsTheWholePanelLooks) {
  const QRectF card(3, 2, 560, 2950);
  const QRect bands[] = {QRect(0, 0, 566, 70), QRect(0, 700, 566, 333), QRect(0, 2100, 566, 420),
                         QRect(0, 2890, 566, 70)};
  GlassStyle style;
  style.radius = 24;
  for (const bool dark : {false, true})
    for (const GlassQuality quality : {GlassQuality::full, GlassQuality::solid}) {
      SCOPED_TRACE(std::string(dark ? "dark " : "light ") +
                   (quality == GlassQuality::solid ? "solid" : "full"));
      const GlassPalette palette =
          buildAppTheme(dark ? Brightness::dark : Brightness::light).palette;
      ShadowCache shadows;
      QImage whole = page(QSize(566, 2960));
      {
        QPainter painter(&whole);
        paintGlass(painter, card, style, palette, quality, shadows, {}, GlassPaint::direct);
      }
      for (const QRect &band : bands) {
        SCOPED_TRACE(band.y());
        QImage parts = page(whole.size());
        {
          QPainter painter(&parts);
          paintGlassBand(painter, card, band, style, palette, quality, shadows);
        }
        EXPECT_LE(largestChannelGap(parts.copy(band), whole.copy(band)), 1);
        // Nothing is painted outside the band.
        const QImage blank = page(whole.size());
        const QRect below(0, band.bottom() + 1, 566, std::min(40, 2959 - band.bottom()));
        if (!below.isEmpty()) {
          EXPECT_EQ(parts.copy(below), blank.copy(below));
        }
      }
    }
}

}  // namespace
