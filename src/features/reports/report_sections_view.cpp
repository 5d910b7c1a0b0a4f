/*
 * Builds the column of the Reports tab once and then keeps feeding it new summaries. The
 * constructor puts the section bar on top and a label with a block area under it for each section,
 * except that products is one widget with its own label. fill makes the blocks for a summary and
 * refill swaps them into the areas. The chart and the busy-hours card are carried from one fill to
 * the next, so they must be among the new blocks to stay on the page.
 */
#include "features/reports/report_sections_view.h"

#include "core/i18n/translations.h"
#include "design/section_bar.h"
#include "design/section_label.h"
#include "features/reports/daily_revenue_chart.h"
#include "features/reports/report_metrics.h"

#include <QSet>
#include <QVBoxLayout>

namespace {
constexpr int kReportsEndSpace = 32;
}  // namespace

ReportSectionsView::ReportSectionsView(const Translations &translations,
                                       const ReportSummary &summary, ReportProductsState &products,
                                       QWidget *parent)
    : QWidget(parent), m_translations(translations) {
  // Paints nothing itself: a resize repaints only what its blocks change.
  setAttribute(Qt::WA_StaticContents);
  const Translations &t = translations;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  QList<SectionEntry> sections;
  for (const QString &id : kReportSectionIds)
    sections.append(
        {std::nullopt, id, t.text(TextKey::composed(QStringLiteral("reports.section_") + id))});
  // The labels are looked up when the bar asks for one, so the bar can be made while m_labels is
  // still empty. An id without a label gives null.
  m_sectionBar = new StickySectionBar(
      sections, [this](const QString &id) -> QWidget * { return m_labels.value(id).data(); });
  column->addWidget(m_sectionBar);
  const auto label = [&](const QString &id) {
    SectionLabel *shown = reportSectionLabel(t, id);
    m_labels.insert(id, shown);
    column->addWidget(shown);
  };
  label(QStringLiteral("overview"));
  m_overview = addBlocks(column, true);
  m_products = new ReportProductsSection(t, summary.report(), products);
  // The products section makes its own label, so it is found by its name instead of going through
  // label().
  m_labels.insert(QStringLiteral("products"),
                  m_products->findChild<QWidget *>(reportSectionKey(QStringLiteral("products"))));
  column->addWidget(m_products);
  label(QStringLiteral("staff"));
  m_staff = addBlocks(column, false);
  label(QStringLiteral("hours"));
  m_hours = addBlocks(column, true);
  label(QStringLiteral("cash"));
  m_cash = addBlocks(column, true);
  column->addSpacing(kReportsEndSpace);
  // Must exist before fill, which hands it to the hours blocks; it has no parent until they are
  // laid out.
  m_busyHours = new ReportBusyHoursCard(t, summary);
  fill(summary, true);
}

QVBoxLayout *ReportSectionsView::addBlocks(QVBoxLayout *column, bool inset) {
  auto *box = new QWidget;
  auto *layout = new QVBoxLayout(box);
  // As a section body lays its blocks: inset at the sides, 12 apart.
  if (inset) {
    layout->setContentsMargins(report_metrics::sectionInset, 0, report_metrics::sectionInset, 0);
    layout->setSpacing(report_metrics::sectionGap);
  } else {
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  column->addWidget(box);
  return layout;
}

// Empties the layout, then adds the new blocks in order. A kept block loses only its layout item
// and stays a child of the same box, so it keeps its state while its place may change.
void ReportSectionsView::refill(QVBoxLayout *blocksLayout, const QList<QWidget *> &blocks) {
  const QSet<QWidget *> kept(blocks.cbegin(), blocks.cend());
  while (QLayoutItem *item = blocksLayout->takeAt(0)) {
    if (QWidget *old = item->widget(); old && !kept.contains(old)) {
      // Out of the page at once, deleted once whatever is under way with it has finished.
      old->hide();
      old->setParent(nullptr);
      old->deleteLater();
    }
    // takeAt hands over the item but not its widget, so deleting the item leaves a kept block
    // alive.
    delete item;
  }
  for (QWidget *block : blocks) {
    blocksLayout->addWidget(block);
    // Shown now, not on a later turn: a layout pass in between would lay the page out without
    // them, shorten it and pull the reader's scroll up.
    block->show();
  }
}

void ReportSectionsView::setSummary(const ReportSummary &summary) {
  fill(summary, false);
}

void ReportSectionsView::fill(const ReportSummary &summary, bool fresh) {
  const Translations &t = m_translations;
  const DailyReport &report = summary.report();
  // A period from 3 May to 3 May has no daily chart. Two missing days compare equal as well, so
  // they give none either.
  if (summary.from() == summary.to()) {
    m_chart = nullptr;  // refill lets the shown one go
  } else if (m_chart) {
    m_chart->setSummary(summary);
  } else {
    m_chart = new DailyRevenueChart(t, summary);
  }
  refill(m_overview, reportOverviewBlocks(t, summary, m_chart));
  if (!fresh) m_products->setReport(report);
  refill(m_staff, reportStaffBlocks(t, report));
  if (!fresh) m_busyHours->setSummary(summary);
  refill(m_hours, reportHoursBlocks(t, report, m_busyHours));
  refill(m_cash, reportCashBlocks(t, report));
}

BusiestHoursHeatmap *ReportSectionsView::heatmap() const {
  return m_busyHours->heatmap();
}
