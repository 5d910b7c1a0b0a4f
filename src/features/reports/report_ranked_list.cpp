#include "features/reports/report_ranked_list.h"

#include "design/kit_text.h"
#include "features/reports/report_card.h"
#include "features/reports/report_metrics.h"

#include <QVBoxLayout>

ReportRankedList::ReportRankedList(const QList<ReportRankedRow> &rows, const QString &emptyText,
                                   QWidget *parent)
    : QWidget(parent) {
  GlassStyle style = reportCardStyle(0);
  style.padding = QMarginsF(report_metrics::sectionInset, report_metrics::rankedPadY,
                            report_metrics::sectionInset, report_metrics::rankedPadY);
  m_panel = new GlassSurface(style);
  QList<QWidget *> children;
  if (rows.isEmpty()) {
    auto *empty =
        new KitText(emptyText, KitTextStyle::of(TextRole::bodyMedium).secondary().lines(3));
    auto *box = new QWidget;
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(report_metrics::emptyPad, report_metrics::emptyPad,
                                  report_metrics::emptyPad, report_metrics::emptyPad);
    boxLayout->addWidget(empty);
    children << box;
  }
  if (!rows.isEmpty()) {
    m_rows = new ReportRankedRows(rows);
    children << m_rows;
  }
  m_panel->setChild(reportColumn(children));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(report_metrics::sectionInset, 0, report_metrics::sectionInset, 0);
  layout->addWidget(m_panel);
}
