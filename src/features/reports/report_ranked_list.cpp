/*
 * Puts one glass panel around two widgets, the painted rows and the empty text, and shows one of
 * them at a time. Both are created once in the constructor; setRows() then changes the data and
 * the visibility, so a search can narrow the list without rebuilding the panel. The rows()
 * accessor reads that visibility, so hiding the rows is also what makes it return null.
 */
#include "features/reports/report_ranked_list.h"

#include "design/kit_text.h"
#include "features/reports/report_card.h"
#include "features/reports/report_metrics.h"

#include <QVBoxLayout>

ReportRankedList::ReportRankedList(const QList<ReportRankedRow> &rows, const QString &emptyText,
                                   QWidget *parent)
    : QWidget(parent) {
  // The panel paints the list; this holder only places it.
  setAttribute(Qt::WA_StaticContents);
  GlassStyle style = reportCardStyle(0);
  // Replaces the card's even inset with separate values for the sides and for the top and bottom.
  style.padding = QMarginsF(report_metrics::sectionInset, report_metrics::rankedPadY,
                            report_metrics::sectionInset, report_metrics::rankedPadY);
  m_panel = new GlassSurface(style);
  auto *empty = new KitText(emptyText, KitTextStyle::of(TextRole::bodyMedium).secondary().lines(3));
  m_empty = new QWidget;
  auto *boxLayout = new QVBoxLayout(m_empty);
  boxLayout->setContentsMargins(report_metrics::emptyPad, report_metrics::emptyPad,
                                report_metrics::emptyPad, report_metrics::emptyPad);
  boxLayout->addWidget(empty);
  m_rows = new ReportRankedRows({});
  m_panel->setChild(reportColumn({m_empty, m_rows}));
  // Must come after both widgets exist, as it fills the rows, created empty above, and decides
  // which of the two is hidden.
  setRows(rows);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(report_metrics::sectionInset, 0, report_metrics::sectionInset, 0);
  layout->addWidget(m_panel);
}

void ReportRankedList::setRows(const QList<ReportRankedRow> &rows) {
  m_rows->setRows(rows);
  // Hidden before the other is shown, so no layout pass sees both.
  if (rows.isEmpty()) {
    m_rows->hide();
    m_empty->show();
  } else {
    m_empty->hide();
    m_rows->show();
  }
}
