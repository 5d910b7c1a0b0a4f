/*
 * Builds key-figure tiles from plain data and sets them side by side in a row. A tile stacks its
 * texts in one column widget, which becomes the child of the glass surface. The gap before an
 * optional part is added together with that part, so a missing one leaves no hole.
 */
#include "features/reports/report_kpi.h"

#include "design/kit_text.h"
#include "features/reports/change_indicator.h"
#include "features/reports/report_card.h"
#include "features/reports/report_metrics.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ReportKpiTile::ReportKpiTile(const Translations &translations, const ReportKpi &kpi,
                             QWidget *parent)
    : GlassSurface(reportCardStyle(report_metrics::tileInset), parent) {
  auto *column = new QWidget;
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new KitText(kpi.label, KitTextStyle::of(TextRole::labelSmall)));
  layout->addSpacing(report_metrics::tileValueGap);
  layout->addWidget(
      new KitText(kpi.value, KitTextStyle::of(TextRole::headlineSmall).tabularDigits().scaled()));
  if (kpi.sub) {
    layout->addSpacing(report_metrics::tileSubGap);
    layout->addWidget(new KitText(*kpi.sub, KitTextStyle::of(TextRole::bodySmall).secondary()));
  }
  if (kpi.change) {
    m_change = new ChangeIndicator(translations, kpi.change->current, kpi.change->previous);
    if (m_change->shows()) {
      layout->addSpacing(report_metrics::tileChangeGap);
      layout->addWidget(m_change, 0, Qt::AlignLeading);
    } else {
      // Not laid out, but still owned by the column, so it is deleted with the tile and change()
      // returns it even when it has nothing to show.
      m_change->setParent(column);
    }
  }
  // Takes up the spare height when a taller neighbour stretches the tile, keeping the texts at the
  // top.
  layout->addStretch(1);
  setChild(column);
}

ReportKpiRow::ReportKpiRow(const Translations &translations, const QList<ReportKpi> &tiles,
                           QWidget *parent)
    : QWidget(parent) {
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(report_metrics::sectionGap);
  for (const ReportKpi &kpi : tiles) {
    auto *tile = new ReportKpiTile(translations, kpi);
    m_tiles << tile;
    // The same stretch factor for each tile shares the width evenly; adding the tile also gives it
    // this row as its parent.
    layout->addWidget(tile, 1);
  }
}
