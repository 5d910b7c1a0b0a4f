/*
 * Wraps text with QTextLayout and paints at most m_maxLines lines. Height and painting both go
 * through linesFor, so the room asked for matches the lines drawn at that width. The lines are
 * worked out afresh on each call, so there is no cache to keep in step.
 */
#include "app/clamped_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

ClampedText::ClampedText(int maxLines, QWidget *parent) : QWidget(parent), m_maxLines(maxLines) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void ClampedText::setText(const QString &text) {
  m_text = text;
  updateGeometry();
  update();
}

void ClampedText::setStyle(const QFont &font, const QColor &colour) {
  setFont(font);
  m_colour = colour;
  updateGeometry();
  update();
}

// Empty text or a width of zero or less gives no lines, and so a height of 0. The limit takes
// effect from 1 upwards.
QStringList ClampedText::linesFor(int width) const {
  QStringList lines;
  if (m_text.isEmpty() || width <= 0) return lines;
  QTextLayout layout(m_text, font());
  QTextOption option;
  // A word wider than the line is broken inside instead of running over the edge.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    // With a limit of 2 this is met at the second line.
    if (lines.size() == m_maxLines - 1) {
      // The last line takes the rest of the text, elided.
      const QString rest = m_text.mid(line.textStart()).simplified();
      lines.append(QFontMetricsF(font()).elidedText(rest, Qt::ElideRight, width));
      break;
    }
    lines.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

QStringList ClampedText::shownLines() const {
  return linesFor(width());
}

int ClampedText::heightForWidth(int width) const {
  const qsizetype count = linesFor(width).size();
  // Rounded up so the last line is not cut: 3 lines of 17.3 give 51.9, so 52.
  return int(std::ceil(QFontMetricsF(font()).lineSpacing() * double(count)));
}

QSize ClampedText::sizeHint() const {
  // The cast drops the fraction and the 1 makes up for it: 200.6 becomes 201, enough for one line.
  const int width = qMax(120, int(QFontMetricsF(font()).horizontalAdvance(m_text)) + 1);
  return {width, heightForWidth(width)};
}

void ClampedText::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(m_colour);
  p.setFont(font());
  const QFontMetricsF metrics(font());
  // drawText takes the baseline, so the first line starts one ascent down.
  double y = metrics.ascent();
  const Qt::LayoutDirection direction = layoutDirection();
  for (const QString &line : shownLines()) {
    const double x = direction == Qt::RightToLeft ? width() - metrics.horizontalAdvance(line) : 0;
    p.drawText(QPointF(x, y), line);
    y += metrics.lineSpacing();
  }
}
