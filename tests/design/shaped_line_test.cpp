/*
 * Compares ShapedLine with QPainter::drawText by painting the same text twice, each time on a
 * fresh image with the same painter settings, and requiring equal images with no tolerance. The
 * first test runs a table of fonts, scripts, alignments and boxes; the second reuses one line
 * while the painter's direction changes. In both, the line object outlives the single paint, so
 * the shaping it keeps between paints is tested too.
 */
#include "design/app_theme.h"
#include "design/shaped_line.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct ShapedLineCase {
  const char *name;
  TextRole role;
  // Handed to theme.font unchanged; the cases that ask for no particular weight give 0.
  int weight;
  const char *text;
  Qt::LayoutDirection direction;  // The painter's; a widget's painter says "automatic".
  Qt::Alignment alignment;
  QRectF box;
  QPointF shift;  // The painter's own translation, as a widget's offset in a window.
};

// A shaped line paints the very pixels `drawText` paints for its box and alignment, in either
// direction, at fractional places, and clipped where the box is too small.
TEST(ShapedLine, PaintsWhatDrawTextPaints) {
  // Without AlignAbsolute, Qt swaps left and right for a right-to-left painter, so "arabic start"
  // sits at the right edge of its box. The "mixed" case adds AlignAbsolute, which keeps its text
  // on the right.
  const Qt::Alignment left = Qt::AlignVCenter | Qt::AlignLeft;
  const Qt::Alignment right = Qt::AlignVCenter | Qt::AlignRight;
  const ShapedLineCase cases[] = {
      {"name", TextRole::headlineSmall, 0, "Table 12", Qt::LeftToRight, left,
       QRectF(16, 16, 150, 31.5), QPointF(0, 0)},
      {"fractional", TextRole::bodySmall, 0, "Take order · 4 seats", Qt::LeftToRight, left,
       QRectF(10.25, 40.5, 200, 17.3), QPointF(3, 7)},
      {"spaced bold", TextRole::headlineMedium, QFont::Bold, "1.250,00 TL", Qt::LeftToRight, left,
       QRectF(12, 8, 220, 40), QPointF(0, 0)},
      {"end aligned", TextRole::labelLarge, 0, "Hall · 12", Qt::LeftToRight, right,
       QRectF(8.5, 10, 180, 24), QPointF(1, 0)},
      {"centred at the bottom", TextRole::labelMedium, 0, "Sold out",
       Qt::LeftToRight, Qt::AlignBottom | Qt::AlignHCenter, QRectF(0, 0, 150, 50), QPointF(0, 0)},
      {"arabic from the right", TextRole::bodySmall, 0, "اطلب · ٤ مقاعد", Qt::RightToLeft,
       right, QRectF(10.5, 12, 200, 18), QPointF(2, 3)},
      {"arabic start", TextRole::headlineSmall, 0, "طاولة ١٢", Qt::RightToLeft, left,
       QRectF(16, 16, 150, 32), QPointF(0, 0)},
      {"arabic, automatic direction", TextRole::bodySmall, 0, "اطلب · ٤ مقاعد",
       Qt::LayoutDirectionAuto, right, QRectF(10.5, 12, 200, 18), QPointF(16, 40)},
      {"latin, automatic direction", TextRole::headlineSmall, 0, "Table 7", Qt::LayoutDirectionAuto,
       left, QRectF(16.5, 16, 150, 31.5), QPointF(0, 0)},
      {"mixed", TextRole::titleSmall, QFont::DemiBold, "Masa 12 · ٤ مقاعد", Qt::RightToLeft,
       right | Qt::AlignAbsolute, QRectF(4, 4, 230, 20), QPointF(0, 0)},
      {"too narrow", TextRole::titleMedium, 0, "A name far too long for its box", Qt::LeftToRight,
       left, QRectF(10, 10, 90, 22), QPointF(0, 0)},
      {"too low", TextRole::titleSmall, 0, "Clipped line", Qt::LeftToRight, left,
       QRectF(10, 10, 200, 12), QPointF(0, 0)},
  };
  const AppTheme theme = buildAppTheme(Brightness::light);
  for (const ShapedLineCase &c : cases) {
    SCOPED_TRACE(c.name);
    const QFont font = theme.font(c.role, 0, c.weight);
    const QString text = QString::fromUtf8(c.text);
    // One line serves both shaped paints below, so the second can draw on what the first left
    // behind.
    const ShapedLine line(text, font);
    auto paint = [&](bool shaped) {
      // Each box fits after its shift, the lowest ending at 12 + 18 + 40 = 70, so text is cut off
      // by its box and not by the image.
      QImage image(260, 70, QImage::Format_ARGB32_Premultiplied);
      image.fill(QColor(0xF4, 0xEE, 0xE6));
      QPainter p(&image);
      p.setLayoutDirection(c.direction);
      p.translate(c.shift);
      p.setPen(QColor(0x22, 0x1A, 0x12));
      p.setFont(font);
      if (shaped)
        line.paint(p, c.box, c.alignment);
      else
        p.drawText(c.box, int(c.alignment), text);
      return image;
    };
    const QImage expected = paint(false);
    QImage blank(expected.size(), expected.format());
    blank.fill(QColor(0xF4, 0xEE, 0xE6));
    // Two blank images would also be equal, so without this a case that draws nothing at all would
    // pass.
    ASSERT_NE(expected, blank);  // The text really is there.
    EXPECT_EQ(paint(true), expected);
    EXPECT_EQ(paint(true), expected);  // Again, from the kept shaping.
  }
}

// A line painted for one direction and then on a painter of another shapes itself again.
TEST(ShapedLine, FollowsThePainterWhenItsDirectionChanges) {
  const AppTheme theme = buildAppTheme(Brightness::dark);
  const QFont font = theme.font(TextRole::bodySmall);
  const ShapedLine line(QStringLiteral("Take order · ٤"), font);
  auto paint = [&](Qt::LayoutDirection direction, bool shaped) {
    QImage image(200, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setLayoutDirection(direction);
    p.setPen(Qt::white);
    // The line brings its own font.
    p.setFont(shaped ? QFont() : font);
    if (shaped)
      line.paint(p, QRectF(5, 5, 190, 20), Qt::AlignVCenter | Qt::AlignLeft);
    else
      p.drawText(QRectF(5, 5, 190, 20), Qt::AlignVCenter | Qt::AlignLeft, line.text());
    return image;
  };
  // Going back to left to right at the end catches a line that shapes again once but then holds on
  // to its right-to-left form.
  for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft, Qt::LeftToRight}) {
    SCOPED_TRACE(int(direction));
    EXPECT_EQ(paint(direction, true), paint(direction, false));
  }
  // Proves that the direction matters for this text; if both looked alike, a line that ignored the
  // painter's direction would pass the loop above.
  EXPECT_NE(paint(Qt::LeftToRight, true), paint(Qt::RightToLeft, true));
}

}  // namespace
