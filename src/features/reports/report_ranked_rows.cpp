#include "features/reports/report_ranked_rows.h"

#include "design/app_theme.h"
#include "design/tabular_text.h"
#include "features/reports/report_metrics.h"

#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNameLines = 2;
constexpr int kHairline = 1;

// Widths of the texts drawn, kept across lists: a search rebuilds the list on every key, over
// the same product names.
int measured(const QFont &font, const QString &text, bool tabular,
             const QString &fontKey = QString()) {
  static QHash<QString, int> widths;
  constexpr qsizetype kKept = 8192;
  const QString key =
      (fontKey.isEmpty() ? font.key() : fontKey) + (tabular ? u'\x1e' : u'\x1f') + text;
  const auto it = widths.constFind(key);
  if (it != widths.constEnd()) return *it;
  const int width = tabular ? int(std::ceil(tabularTextWidth(font, text))) : textWidth(font, text);
  if (widths.size() >= kKept) widths.clear();
  widths.insert(key, width);
  return width;
}

// The text broken into lines of `width`, the last one cut with an ellipsis when more follow.
QStringList wrapped(const QString &text, const QFont &font, const QString &fontKey, int width) {
  // Most names fit on one line: no layout needed.
  if (measured(font, text, false, fontKey) <= width) return {text};
  QStringList lines;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    if (lines.size() == kNameLines - 1) {
      const QString rest = text.mid(line.textStart());
      lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
      break;
    }
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  if (lines.isEmpty()) lines << QString();
  return lines;
}

// Equal-width digits; a text with bidi marks (money in Arabic) is drawn plain without them, as
// a mark on its own paints as an empty run at the edge.
void drawFigure(QPainter &painter, const QRect &box, Qt::Alignment align, QString text) {
  if (std::any_of(text.begin(), text.end(),
                  [](QChar c) { return c.category() == QChar::Other_Format; })) {
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    painter.drawText(box, int(align), text);
    return;
  }
  drawTabularText(painter, QRectF(box), align, text);
}

}  // namespace

ReportRankedRows::ReportRankedRows(QList<ReportRankedRow> rows, QWidget *parent)
    : KitWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setRows(std::move(rows));
}

void ReportRankedRows::setRows(QList<ReportRankedRow> rows) {
  m_rows = std::move(rows);
  m_placed.clear();
  QStringList names;
  names.reserve(m_rows.size());
  for (const ReportRankedRow &row : m_rows) names << row.name;
  setAccessibleName(names.join(QStringLiteral(", ")));
  updateGeometry();
  update();
}

const QList<ReportRankedRows::Placed> &ReportRankedRows::placed(int width) const {
  constexpr qsizetype kWidthsKept = 6;
  if (const auto it = m_placed.constFind(width); it != m_placed.constEnd()) return *it;
  if (m_placed.size() >= kWidthsKept) m_placed.clear();
  QList<Placed> &placed = m_placed[width];
  const QFont body = theme().style(TextRole::bodyMedium).font;
  const QFont small = theme().style(TextRole::bodySmall).font;
  const int bodyLine = QFontMetrics(body).height();
  const int smallLine = QFontMetrics(small).height();
  const int gap = report_metrics::rankedRowPad;
  const QString bodyKey = body.key();
  placed.reserve(m_rows.size());
  int top = 0;
  for (const ReportRankedRow &row : m_rows) {
    Placed p;
    p.countWidth = measured(body, row.count, true, bodyKey);
    p.amountWidth =
        std::max(report_metrics::rankedAmountMin, measured(body, row.amount, true, bodyKey));
    const int nameWidth = std::max(1, width - p.countWidth - p.amountWidth - 2 * gap);
    p.name = wrapped(row.name, body, bodyKey, nameWidth);
    int content = int(p.name.size()) * bodyLine;
    if (row.detail && !row.detail->isEmpty()) content += smallLine;
    p.top = top;
    p.height = 2 * gap + std::max(content, bodyLine);
    top += p.height + kHairline;
    placed << p;
  }
  return placed;
}

QStringList ReportRankedRows::nameLines(qsizetype row) const {
  return placed(width()).value(row).name;
}

int ReportRankedRows::heightForWidth(int width) const {
  const QList<Placed> &rows = placed(width);
  if (rows.isEmpty()) return 0;
  return rows.last().top + rows.last().height;
}

QSize ReportRankedRows::sizeHint() const {
  // Before the first layout gives a width, one line a row is estimate enough.
  if (width() <= 0) {
    const int line = QFontMetrics(theme().style(TextRole::bodyMedium).font).height();
    return {0, int(m_rows.size()) * (line + 2 * report_metrics::rankedRowPad + kHairline)};
  }
  return {width(), heightForWidth(width())};
}

QSize ReportRankedRows::minimumSizeHint() const {
  return {0, 0};
}

void ReportRankedRows::resizeEvent(QResizeEvent *event) {
  KitWidget::resizeEvent(event);
  updateGeometry();
}

void ReportRankedRows::kitChanged() {
  m_placed.clear();
  updateGeometry();
  update();
}

void ReportRankedRows::paintEvent(QPaintEvent *event) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  // The boxes are mirrored by hand, so the alignments are absolute: a painter of an application
  // running right to left would mirror them once more.
  p.setLayoutDirection(layoutDirection());
  const TextStyle &body = theme().style(TextRole::bodyMedium);
  const QFont small = theme().style(TextRole::bodySmall).font;
  const int bodyLine = QFontMetrics(body.font).height();
  const int smallLine = QFontMetrics(small).height();
  const int gap = report_metrics::rankedRowPad;
  const int w = width();
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // Mirrors a box laid out from the left edge under right-to-left.
  const auto visual = [&](QRect box) {
    if (rtl) box.moveLeft(w - box.left() - box.width());
    return box;
  };
  const Qt::Alignment start = Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter;
  const Qt::Alignment end = Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter;
  const QList<Placed> &rows = placed(w);
  const QRect exposed = event->rect();
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const Placed &row = rows[i];
    if (row.top > exposed.bottom()) break;
    if (row.top + row.height + kHairline < exposed.top()) continue;
    // Hairline.
    if (i > 0) p.fillRect(QRect(0, row.top - kHairline, w, kHairline), glass().divider);
    // Name and detail.
    const int nameWidth = std::max(1, w - row.countWidth - row.amountWidth - 2 * gap);
    int y = row.top + gap;
    p.setFont(body.font);
    p.setPen(body.colour);
    for (const QString &line : row.name) {
      p.drawText(visual(QRect(0, y, nameWidth, bodyLine)), rtl ? end : start, line);
      y += bodyLine;
    }
    const ReportRankedRow &data = m_rows[i];
    if (data.detail && !data.detail->isEmpty()) {
      p.setFont(small);
      p.setPen(glass().textSecondary);
      p.drawText(visual(QRect(0, y, nameWidth, smallLine)), rtl ? end : start,
                 QFontMetrics(small).elidedText(*data.detail, Qt::ElideRight, nameWidth));
    }
    // Count and amount, at the end of the first line.
    p.setFont(body.font);
    p.setPen(body.colour);
    const int figures = row.height - 2 * gap;
    const QRect countBox(nameWidth + gap, row.top + gap, row.countWidth, figures);
    const QRect amountBox(w - row.amountWidth, row.top + gap, row.amountWidth, figures);
    drawFigure(p, visual(countBox), rtl ? start : end, data.count);
    drawFigure(p, visual(amountBox), rtl ? start : end, data.amount);
  }
}
