#include "design/logo_mark.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// The mark at its own grid size: the letter Z in white on the brand's rounded square.
TEST(LogoMark, DrawsAWhiteZOnTheGradientSquare) {
  QImage image(1024, 1024, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    paintLogoMark(p, QRectF(0, 0, 1024, 1024));
  }
  const auto white = [&](int x, int y) { return image.pixel(x, y) == qRgba(255, 255, 255, 255); };
  struct Point {
    int x, y;
    bool white;
  };
  const Point points[] = {
      {512, 312, true},   // the top bar
      {512, 512, true},   // the diagonal's middle
      {380, 645, true},   // the diagonal near its lower end
      {512, 712, true},   // the bottom bar
      {312, 312, true},   {712, 712, true},   // rounded ends
      {330, 512, false},  // left of the diagonal: no upright stroke
      {690, 512, false},  // right of the diagonal
      {512, 160, false},  // above the letter
      {512, 880, false},  // below it
  };
  for (const Point &point : points)
    EXPECT_EQ(white(point.x, point.y), point.white) << point.x << "," << point.y;
  // The square's rounded corner leaves the grid's corner empty; its gradient runs top to bottom.
  EXPECT_EQ(qAlpha(image.pixel(4, 4)), 0);
  EXPECT_GT(qGreen(image.pixel(512, 40)), qGreen(image.pixel(512, 990)));
  // Scaled to the shorter side, from the top-left corner.
  QImage wide(200, 100, QImage::Format_ARGB32_Premultiplied);
  wide.fill(Qt::transparent);
  {
    QPainter p(&wide);
    paintLogoMark(p, QRectF(0, 0, 200, 100));
  }
  EXPECT_EQ(wide.pixel(50, 50), qRgba(255, 255, 255, 255));
  EXPECT_EQ(qAlpha(wide.pixel(150, 50)), 0);
}

}  // namespace
