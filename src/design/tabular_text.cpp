#include "design/tabular_text.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>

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

// The font's own glyphs of single characters, as the text engine gives a character shaped
// alone; kept per font, as every amount of a page is drawn in a few fonts.
class SingleGlyphs {
 public:
  explicit SingleGlyphs(const QFont &font) : m_font(QRawFont::fromFont(font)) {}
  bool isValid() const { return m_font.isValid(); }
  const QRawFont &font() const { return m_font; }
  // Zero where the font has no glyph of its own (the text engine would fall back to another).
  quint32 glyph(QChar c) {
    const auto it = m_glyphs.constFind(c.unicode());
    if (it != m_glyphs.constEnd()) return *it;
    const QList<quint32> found = m_font.glyphIndexesForString(QString(c));
    const quint32 glyph = found.size() == 1 ? found.first() : 0;
    m_glyphs.insert(c.unicode(), glyph);
    return glyph;
  }

 private:
  QRawFont m_font;
  QHash<char16_t, quint32> m_glyphs;
};

SingleGlyphs &singleGlyphs(const QFont &font) {
  static QHash<QString, SingleGlyphs> fonts;
  const QString key = font.key();
  auto it = fonts.find(key);
  if (it == fonts.end()) {
    if (fonts.size() >= 32) fonts.clear();
    it = fonts.insert(key, SingleGlyphs(font));
  }
  return *it;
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
  // Each character as the engine shapes it alone, one glyph run for the text rather than a
  // shaping pass per character; a character the font lacks is drawn as text, by its fallback.
  // Only onto pixels: a document (a PDF, a recording of what is drawn) keeps the text itself.
  // A font that changes letters (small capitals) has the engine choose their glyphs.
  const bool ownGlyphs = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster &&
                         p.font().capitalization() == QFont::MixedCase;
  SingleGlyphs *glyphs = ownGlyphs ? &singleGlyphs(p.font()) : nullptr;
  if (glyphs && !glyphs->isValid()) glyphs = nullptr;
  QList<quint32> indexes;
  QList<QPointF> positions;
  for (QChar c : text) {
    const double a = advance(fm, c, digit);
    const double glyph = fm.horizontalAdvance(c);
    // Each digit centred in its equal cell.
    const QPointF at(x + (a - glyph) / 2, baseline);
    if (const quint32 index = glyphs ? glyphs->glyph(c) : 0) {
      indexes << index;
      positions << at;
    } else {
      p.drawText(at, QString(c));
    }
    x += a;
  }
  if (indexes.isEmpty()) return;
  QGlyphRun run;
  run.setRawFont(glyphs->font());
  run.setGlyphIndexes(indexes);
  run.setPositions(positions);
  p.drawGlyphRun(QPointF(0, 0), run);
}

int textWidth(const QFont &font, const QString &text) {
  return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
}
