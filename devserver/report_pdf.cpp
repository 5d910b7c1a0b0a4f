/*
 * Draws a report as PDF bytes, one line under the other. reportPdf and endOfDayPdf each hand
 * renderPdf a function that writes their content; renderPdf sets up the page and the painter and
 * lends it a PdfLines. The vertical position kept there is the only layout state, so the order of
 * the calls is the order on paper, and page breaks happen by themselves.
 */
#include "report_pdf.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <functional>

namespace {

// Dots per inch. Positions, widths and heights in PdfLines are counted in these dots.
constexpr int kPdfResolution = 300;

// Lines written top to bottom in a painter's device, a new page when one is full.
class PdfLines {
 public:
  // The page is measured once, here, so the writer must have its size, resolution and margins
  // already, and all pages share them.
  PdfLines(QPdfWriter &writer, QPainter &painter)
      : m_writer(writer),
        m_painter(painter),
        m_width(painter.viewport().width()),
        m_height(painter.viewport().height()) {}

  void title(const QString &text) { line(text, {}, 16, true); }
  void heading(const QString &text) {
    space();
    line(text, {}, 11, true);
  }
  void row(const QString &label, const QString &value, bool bold = false) {
    line(label, value, 9, bold);
  }
  // A table row: the first column takes what the others leave.
  void columns(const QStringList &cells, bool bold = false) {
    // Set before measuring, since the row's height depends on the font.
    setFont(9, bold);
    const int height = m_painter.fontMetrics().height();
    breakIfFull(height);
    // Each column after the first gets a sixth of the width. Three cells on a width of 1200 start
    // at 0, 800 and 1000. The first column needs room left over, so a row must stay below seven
    // cells.
    const int rest = m_width / 6;
    int x = m_width - rest * int(cells.size() - 1);
    // Only the first cell is shortened with an ellipsis when it is too long for its column.
    m_painter.drawText(QRect(0, m_y, x, height), Qt::AlignLeft | Qt::AlignVCenter,
                       m_painter.fontMetrics().elidedText(cells.value(0), Qt::ElideRight, x));
    for (qsizetype i = 1; i < cells.size(); ++i, x += rest)
      m_painter.drawText(QRect(x, m_y, rest, height), Qt::AlignRight | Qt::AlignVCenter, cells[i]);
    m_y += height;
  }
  // Half a line of the font used last, so the gap is wider after a title than after a row. It
  // starts no new page; the next line does that if the gap ran past the end.
  void space() { m_y += m_painter.fontMetrics().height() / 2; }

 private:
  void setFont(int points, bool bold) {
    QFont font(QStringLiteral("Inter"));
    font.setPointSize(points);
    font.setBold(bold);
    m_painter.setFont(font);
  }
  void line(const QString &left, const QString &right, int points, bool bold) {
    setFont(points, bold);
    const int height = m_painter.fontMetrics().height();
    breakIfFull(height);
    const QRect area(0, m_y, m_width, height);
    m_painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, left);
    if (!right.isEmpty()) m_painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, right);
    m_y += height;
  }
  void breakIfFull(int height) {
    // A line that ends exactly at the bottom edge still fits.
    if (m_y + height <= m_height) return;
    m_writer.newPage();
    m_y = 0;
  }

  QPdfWriter &m_writer;
  QPainter &m_painter;
  int m_width;
  int m_height;
  // Top of the next line, counted from the top of the printable area.
  int m_y = 0;
};

QByteArray renderPdf(const QPageSize &size, const QString &title,
                     const std::function<void(PdfLines &)> &write) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The writer and painter live in their own block because the PDF is complete only once the
    // painter has ended. They are destroyed in reverse order, painter before writer, while the
    // buffer is still open, and only then are the bytes returned.
    QPdfWriter writer(&buffer);
    writer.setPageSize(size);
    writer.setResolution(kPdfResolution);
    // Leaves 56 mm of print width on the 80 mm roll.
    writer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("zelpo-devserver"));
    QPainter painter(&writer);
    PdfLines lines(writer, painter);
    write(lines);
  }
  return bytes;
}

QString count(qint64 value) {
  return QString::number(value);
}

void writeHeader(PdfLines &lines, const ReportDocument &d, const QString &title) {
  lines.title(title);
  lines.row(d.texts.period, d.periodText());
  lines.row(d.texts.scope, d.scopeName);
}

void writePayments(PdfLines &lines, const ReportDocument &d) {
  lines.heading(d.texts.payments);
  // Read from a const object, which cannot add a missing key, so the figures must hold
  // "by_method"; reportFigures sets it even without payments. The methods are printed as stored,
  // not translated.
  const Json &methods = d.figures["by_method"];
  for (auto it = methods.begin(); it != methods.end(); ++it)
    lines.row(QString::fromStdString(it.key()),
              ReportDocument::money(it->is_number() ? it->get<qint64>() : 0));
}

// The rows follow the sum: gross sales, less discounts, comps and write-offs, plus service
// charges, give net revenue. Tips come after it because they are not part of it.
void writeAdjustments(PdfLines &lines, const ReportDocument &d) {
  const ReportFileTexts &t = d.texts;
  lines.row(t.grossSales, ReportDocument::money(d.amount("gross_sales")));
  lines.row(t.discounts, ReportDocument::money(d.amount("discounts")));
  lines.row(t.comps, ReportDocument::money(d.amount("comps")));
  lines.row(t.writeoffs, ReportDocument::money(d.amount("writeoffs")));
  lines.row(t.serviceCharges, ReportDocument::money(d.amount("service_charges")));
  lines.row(t.netRevenue, ReportDocument::money(d.amount("net_revenue")), true);
  lines.row(t.tips, ReportDocument::money(d.amount("tips")));
}

}  // namespace

QByteArray reportPdf(const ReportDocument &d) {
  const ReportFileTexts &t = d.texts;
  // The function runs before renderPdf returns, so capturing the document and its words by
  // reference is sound.
  return renderPdf(QPageSize(QPageSize::A4), t.report, [&](PdfLines &lines) {
    writeHeader(lines, d, t.report);
    lines.heading(t.summary);
    lines.row(t.revenue, ReportDocument::money(d.amount("revenue")), true);
    lines.row(t.closedBills, count(d.amount("closed_bills")));
    lines.row(t.averageBill, ReportDocument::money(d.amount("average_bill")));
    lines.row(t.voidBills, count(d.amount("void_bills")));
    writeAdjustments(lines, d);
    writePayments(lines, d);
    lines.heading(t.days);
    lines.columns({t.day, t.revenue, t.bills}, true);
    // One row per day of the period, days without sales included; a long period runs on to further
    // pages.
    for (const Json &day : d.figures["days"])
      lines.columns({ReportDocument::textOf(day, "date"),
                     ReportDocument::money(ReportDocument::numberOf(day, "revenue")),
                     count(ReportDocument::numberOf(day, "closed_bills"))});
    lines.heading(t.products);
    lines.columns({t.product, t.quantity, t.revenue}, true);
    for (const Json &product : d.figures["products"])
      lines.columns({ReportDocument::textOf(product, "name"),
                     count(ReportDocument::numberOf(product, "quantity")),
                     ReportDocument::money(ReportDocument::numberOf(product, "revenue"))});
  });
}

QByteArray endOfDayPdf(const ReportDocument &d) {
  const ReportFileTexts &t = d.texts;
  // An 80 mm till roll, long enough for the day's totals.
  const QPageSize roll(QSizeF(80, 200), QPageSize::Millimeter, QStringLiteral("Z"));
  // A day with many payment methods can outgrow the roll's length and then continues on a second
  // page. The revenue closes the slip, while reportPdf leads with it.
  return renderPdf(roll, t.endOfDay, [&](PdfLines &lines) {
    writeHeader(lines, d, t.endOfDay);
    lines.space();
    lines.row(t.closedBills, count(d.amount("closed_bills")));
    lines.row(t.voidBills, count(d.amount("void_bills")));
    lines.row(t.openBills, count(d.amount("open_bills")));
    lines.row(t.cancelled, count(d.amount("cancelled_items")));
    lines.space();
    writeAdjustments(lines, d);
    writePayments(lines, d);
    lines.space();
    lines.row(t.revenue, ReportDocument::money(d.amount("revenue")), true);
  });
}
