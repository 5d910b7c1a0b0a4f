#include "features/reports/report_ranked_list.h"

#include "design/divider_line.h"
#include "design/kit_text.h"
#include "features/reports/report_card.h"
#include "features/reports/report_metrics.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kRankedNameLines = 2;

QWidget *rankedRow(const ReportRankedRow &row) {
  auto *name =
      new KitText(row.name, KitTextStyle::of(TextRole::bodyMedium).lines(kRankedNameLines));
  QList<QWidget *> names{name};
  if (row.detail && !row.detail->isEmpty())
    names << new KitText(*row.detail, KitTextStyle::of(TextRole::bodySmall).secondary());
  auto *count = new KitText(row.count, KitTextStyle::of(TextRole::bodyMedium)
                                           .tabularDigits()
                                           .aligned(Qt::AlignTrailing | Qt::AlignVCenter));
  auto *amount = new KitText(row.amount, KitTextStyle::of(TextRole::bodyMedium)
                                             .tabularDigits()
                                             .aligned(Qt::AlignTrailing | Qt::AlignVCenter));
  amount->setMinimumWidth(report_metrics::rankedAmountMin);
  auto *line = new QWidget;
  auto *layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, report_metrics::rankedRowPad, 0, report_metrics::rankedRowPad);
  layout->setSpacing(report_metrics::rankedRowPad);
  layout->addWidget(reportColumn(names), 1);
  layout->addWidget(count);
  layout->addWidget(amount);
  line->setAccessibleName(row.name);
  return line;
}

}  // namespace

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
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (i > 0) children << new DividerLine(0);
    children << rankedRow(rows[i]);
  }
  m_panel->setChild(reportColumn(children));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(report_metrics::sectionInset, 0, report_metrics::sectionInset, 0);
  layout->addWidget(m_panel);
}
