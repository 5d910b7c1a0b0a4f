#include "design/kit_text.h"

#include "design/app_fonts.h"
#include "design/kit_accessible.h"
#include "design/reading_start.h"
#include "design/tabular_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

KitText::KitText(QString text, KitTextStyle style, QWidget *parent)
    : KitWidget(parent), m_text(std::move(text)), m_style(style) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  applyStyle();
  setAccessibleName(m_text);
}

void KitText::applyStyle() {
  applySizePolicy();
  // Aligned to the end, it ends its row on purpose (a value after its label).
  setProperty(kReadingEndProperty, bool(m_style.alignment & Qt::AlignTrailing));
}

KitAccessibleTraits KitText::accessibleTraits() const {
  KitAccessibleTraits traits = accessibleRoleOnly(QAccessible::StaticText);
  traits.hidden = m_readerHidden;
  return traits;
}

void KitText::hideFromReaders() {
  m_readerHidden = true;
  setAccessibleName({});
}

void KitText::setText(QString text) {
  if (text == m_text) return;
  m_text = std::move(text);
  if (!m_readerHidden) setAccessibleName(m_text);
  forgetMeasures();
  updateGeometry();
  update();
}

void KitText::setTextStyle(KitTextStyle style) {
  m_style = style;
  applyStyle();
  forgetMeasures();
  updateGeometry();
  update();
}

void KitText::applySizePolicy() {
  // Wrapped text takes the height its width gives it; a fixed policy would cap that at one line.
  const bool wraps = m_style.maxLines > 1;
  QSizePolicy policy(QSizePolicy::Preferred, wraps ? QSizePolicy::Preferred : QSizePolicy::Fixed);
  policy.setHeightForWidth(wraps);
  setSizePolicy(policy);
}

QFont KitText::font() const {
  return fontForText(theme().font(m_style.role, 0, m_style.weight), m_text);
}

QColor KitText::colour() const {
  if (m_style.colour) return *m_style.colour;
  switch (m_style.tone) {
    case KitTextStyle::Tone::secondary:
      return glass().textSecondary;
    case KitTextStyle::Tone::muted:
      return glass().textMuted;
    case KitTextStyle::Tone::text:
      break;
  }
  return glass().text;
}

double KitText::advance() const {
  if (!m_advance) m_advance = QFontMetricsF(font()).horizontalAdvance(m_text);
  return *m_advance;
}

QSize KitText::sizeHint() const {
  if (m_hint) return *m_hint;
  const QFont f = font();
  const QFontMetricsF fm(f);
  const double width = m_style.tabular ? tabularTextWidth(f, m_text) : advance();
  m_hint = QSize(int(std::ceil(width)) + 1, int(std::ceil(fm.height())));
  return *m_hint;
}

void KitText::forgetMeasures() {
  m_lines.clear();
  m_hint.reset();
  m_advance.reset();
  m_oneLineWidth.reset();
}

QSize KitText::minimumSizeHint() const {
  // Cut or scaled text may be narrower than it likes.
  return {0, sizeHint().height()};
}

int KitText::heightForWidth(int width) const {
  const QFontMetricsF fm(font());
  return int(std::ceil(std::max<qsizetype>(1, linesFor(width).size()) * fm.height()));
}

namespace {

// The width within which `text`, `advance` long, surely breaks into no second line: its advance
// and the most any glyph of its font reaches past its own advance. Zero when that is not known:
// a line break in the text, or a letter only a fallback font has.
double oneLineWidth(const QFont &font, const QString &text, double advance) {
  QFont own = font;
  own.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
  const QFontMetricsF metrics(own);
  for (const char32_t c : QStringView(text).toUcs4()) {
    if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
      return 0;
    if (QChar::category(c) != QChar::Other_Format && !metrics.inFontUcs4(c)) return 0;
  }
  return advance - std::min(0.0, metrics.minRightBearing());
}

}  // namespace

QStringList KitText::linesFor(int width) const {
  if (m_style.maxLines <= 1 || width <= 0) return {m_text};
  if (const auto it = m_lines.constFind(width); it != m_lines.constEnd()) return *it;
  const QFont f = font();
  const QFontMetricsF fm(f);
  if (m_lines.size() >= 8) m_lines.clear();
  // A text that fits is one line at any width past its own: laid out once at most, not for
  // every width a layout pass tries.
  if (!m_oneLineWidth) m_oneLineWidth = oneLineWidth(f, m_text, advance());
  if (*m_oneLineWidth > 0 && *m_oneLineWidth <= width)
    return m_lines[width] = QStringList{m_text.trimmed()};
  QStringList &lines = m_lines[width];
  QTextLayout layout(m_text, f);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines.size() + 1 == m_style.maxLines) {
      lines << fm.elidedText(m_text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
      break;
    }
    lines << m_text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

void KitText::paintEvent(QPaintEvent *) {
  if (m_text.isEmpty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont f = font();
  const QFontMetricsF fm(f);
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), m_style.alignment);
  if (m_style.ownDirection)
    p.setLayoutDirection(m_text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  p.setPen(colour());
  if (m_style.maxLines > 1) {
    const QStringList lines = linesFor(width());
    double y = (height() - lines.size() * fm.height()) / 2;
    if (m_style.alignment & Qt::AlignTop) y = 0;
    p.setFont(f);
    for (const QString &line : lines) {
      p.drawText(QRectF(0, y, width(), fm.height()),
                 int(align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, line);
      y += fm.height();
    }
    return;
  }
  const double natural =
      m_style.tabular ? tabularTextWidth(f, m_text) : fm.horizontalAdvance(m_text);
  QString shown = m_text;
  if (natural > width() && natural > 0) {
    if (m_style.scaleToFit)
      f.setPixelSize(std::max(1, int(f.pixelSize() * width() / natural)));
    else
      shown = fm.elidedText(m_text, Qt::ElideRight, width());
  }
  p.setFont(f);
  const QRectF box(rect());
  // Bidi marks (money in Arabic) are drawn by the widget's own direction instead: a mark on
  // its own paints as an empty run at the edge.
  if (std::any_of(shown.begin(), shown.end(),
                  [](QChar c) { return c.category() == QChar::Other_Format; })) {
    shown.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    p.drawText(box, int(align), shown);
    return;
  }
  if (m_style.tabular && shown == m_text)
    drawTabularText(p, box, align, shown);
  else
    p.drawText(box, int(align), shown);
}

void KitText::kitChanged() {
  forgetMeasures();
  updateGeometry();
  update();
}
