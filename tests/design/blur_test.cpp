#include "design/blur.h"
#include "design/shadow_cache.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The pass as written down: each channel of each pixel the floor of the mean of the box
// around it, reading clamped coordinates, along rows and then along columns.
QImage referenceBoxBlur(const QImage &source, int box) {
  const int r = box / 2;
  QImage rows = source.copy();
  QImage out = source.copy();
  const int w = source.width(), h = source.height();
  auto channel = [](QRgb px, int c) { return int((px >> (8 * c)) & 0xff); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      QRgb value = 0;
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int i = -r; i <= r; ++i)
          sum += channel(source.pixel(std::clamp(x + i, 0, w - 1), y), c);
        value |= QRgb(sum / (2 * r + 1)) << (8 * c);
      }
      rows.setPixel(x, y, value);
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      QRgb value = 0;
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int i = -r; i <= r; ++i) sum += channel(rows.pixel(x, std::clamp(y + i, 0, h - 1)), c);
        value |= QRgb(sum / (2 * r + 1)) << (8 * c);
      }
      out.setPixel(x, y, value);
    }
  return out;
}

// Noise with full-range channels (the sums reach 255 × the box) and opaque runs.
QImage noise(int w, int h, quint32 seed) {
  QRandomGenerator random(seed);
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, (x / 3 + y) % 5 == 0 ? 0xffffffffu : random.generate());
  return image;
}

TEST(Blur, BoxPassIsTheClampedMeanOfEveryChannel) {
  struct Case {
    int w, h, box;
  };
  // Boxes wider than the image, one pixel, a plain copy, odd widths of the shadows' sizes.
  const Case cases[] = {{1, 1, 3},    {5, 3, 9},    {37, 20, 1}, {64, 48, 7},
                        {13, 90, 25}, {90, 13, 41}, {2, 200, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " box " << c.box);
    const QImage source = noise(c.w, c.h, quint32(c.w * 1000 + c.box));
    QImage blurred = source.copy();
    boxBlur(blurred, c.box);
    EXPECT_EQ(blurred, referenceBoxBlur(source, c.box));
  }
}

// Large shadows are widened from a small prototype; they must be the very pixels of the
// whole shape blurred, for the panels' two shadows, pills, long bars and device ratios.
TEST(Blur, WidenedShadowsAreThePixelsOfTheWholeShapeBlurred) {
  const ShadowSpec small{QColor(20, 30, 60, 40), QPointF(0, 1), 2, 0};
  const ShadowSpec large{QColor(20, 30, 60, 90), QPointF(0, 6), 24, -6};
  struct Case {
    QSizeF size;
    double radius;
    ShadowSpec spec;
    qreal dpr;
  };
  const Case cases[] = {
      {{420, 452}, 32, small, 1},   {{420, 452}, 32, large, 1}, {{1000, 90}, 20, large, 1},
      {{300, 44}, 100, small, 1},   {{240, 120}, 16, small, 2}, {{240, 120}, 16, large, 2},
      {{300, 200}, 24, small, 1.5}, {{81, 83}, 12, small, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.size.width() << "x" << c.size.height() << " radius " << c.radius << " blur "
                 << c.spec.blurRadius << " dpr " << c.dpr);
    ShadowCache cache;
    const ShadowImage shadow = cache.shadowFor(c.size, c.radius, c.spec, c.dpr);
    EXPECT_EQ(shadow.image, wholeShadow(c.size, c.radius, c.spec, c.dpr));
  }
}

}  // namespace
