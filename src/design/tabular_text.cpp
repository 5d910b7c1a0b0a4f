#include "design/tabular_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

double digitWidth(const QFontMetricsF &fm) {
  double w = 0;
  for (char16_t d = u'0'; d <= u'9'; ++d) w = std::max(w, fm.horizontalAdvance(QChar(d)));
  return w;
}

double advance(const QFontMetricsF &fm, QChar c, double digit) {
  return c.isDigit() ? digit : fm.horizontalAdvance(c);
}

}  // namespace

double tabularTextWidth(const QFont &font, const QString &text) {
  const QFontMetricsF fm(font);
  // Measured as drawn: shaped as one run.
  if (text.isRightToLeft()) return fm.horizontalAdvance(text);
  const double digit = digitWidth(fm);
  double w = 0;
  for (QChar c : text) w += advance(fm, c, digit);
  return w;
}

void drawTabularText(QPainter &p, const QRectF &box, Qt::Alignment align, const QString &text) {
  const QFontMetricsF fm(p.font());
  // Right-to-left scripts keep the shaping the text engine gives them.
  if (text.isRightToLeft()) {
    p.drawText(box, static_cast<int>(align), text);
    return;
  }
  const double digit = digitWidth(fm);
  const double width = tabularTextWidth(p.font(), text);
  double x = box.left();
  if (align & Qt::AlignHCenter)
    x = box.center().x() - width / 2;
  else if (align & Qt::AlignRight)
    x = box.right() - width;
  const double baseline = (align & Qt::AlignTop) ? box.top() + fm.ascent()
                          : (align & Qt::AlignBottom)
                              ? box.bottom() - fm.descent()
                              : box.center().y() + (fm.ascent() - fm.descent()) / 2;
  for (QChar c : text) {
    const double a = advance(fm, c, digit);
    const double glyph = fm.horizontalAdvance(c);
    // Each digit centred in its equal cell.
    p.drawText(QPointF(x + (a - glyph) / 2, baseline), QString(c));
    x += a;
  }
}

int textWidth(const QFont &font, const QString &text) {
  return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
}
