#include "design/tabular_text.h"
#include "design/app_fonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr QSize kFigureBox(220, 32);

QImage blankFigure() {
  QImage image(kFigureBox, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

// Each character drawn as a text of its own in its equal cell, the way a tabular figure is
// placed: what the figure must look like, a character the face lacks shown by its fallback.
QImage drawnOneByOne(const QFont &font, const QString &text) {
  QImage image = blankFigure();
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(font);
  p.setPen(Qt::black);
  const QFontMetricsF fm(font);
  double digit = 0;
  for (char16_t d = u'0'; d <= u'9'; ++d) digit = std::max(digit, fm.horizontalAdvance(QChar(d)));
  const QRectF box(QPointF(0, 0), QSizeF(kFigureBox));
  const double baseline = box.center().y() + (fm.ascent() - fm.descent()) / 2;
  double x = box.left();
  for (QChar c : text) {
    const double a = c.isDigit() ? digit : fm.horizontalAdvance(c);
    p.drawText(QPointF(x + (a - fm.horizontalAdvance(c)) / 2, baseline), QString(c));
    x += a;
  }
  return image;
}

QImage drawnTabular(const QFont &font, const QString &text) {
  QImage image = blankFigure();
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(font);
  p.setPen(Qt::black);
  drawTabularText(p, QRectF(QPointF(0, 0), QSizeF(kFigureBox)), Qt::AlignLeft | Qt::AlignVCenter,
                  text);
  return image;
}

}  // namespace

// A figure is drawn from the face's own glyphs in one run: the same pixels as its characters
// drawn one by one, a space and a character the face lacks (yen in Han) included.
TEST(TabularText, DrawsThePixelsOfItsCharactersDrawnOneByOne) {
  registerAppFonts();
  QFont font(kAppFontFamily);
  font.setPixelSize(15);
  for (const QString &text : {QStringLiteral("₺1.234,56"), QStringLiteral("48 × · 12 %"),
                              QStringLiteral("7 円"), QStringLiteral("−0,5")}) {
    SCOPED_TRACE(text.toStdString());
    const QImage expected = drawnOneByOne(font, text);
    ASSERT_NE(expected, blankFigure());
    EXPECT_EQ(drawnTabular(font, text), expected);
  }
}
