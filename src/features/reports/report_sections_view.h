#pragma once

#include "features/reports/daily_revenue_chart.h"
#include "features/reports/report_sections.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class StickySectionBar;

// The five sections of the Reports tab under the bar that jumps between them, built once for
// the screen. Each new summary goes to the blocks that show it: the product search, the chart's
// day, the heat map's cell and the bar's section stay as the reader left them.
class ReportSectionsView : public QWidget {
  Q_OBJECT
 public:
  ReportSectionsView(const Translations &translations, const ReportSummary &summary,
                     ReportProductsState &products, QWidget *parent = nullptr);

  void setSummary(const ReportSummary &summary);

  StickySectionBar *sectionBar() const { return m_sectionBar; }
  ReportProductsSection *products() const { return m_products; }
  // Null for a period of one day.
  DailyRevenueChart *chart() const { return m_chart; }
  // Null while the report has no hours.
  BusiestHoursHeatmap *heatmap() const;

 private:
  QVBoxLayout *addBlocks(QVBoxLayout *column, bool inset);
  // The blocks of `summary` under their labels; `fresh`: the products and the busy hours were
  // just made with it and are not told it again.
  void fill(const ReportSummary &summary, bool fresh);
  // Puts `blocks` under a section's label in order; the blocks shown before and not among them go.
  static void refill(QVBoxLayout *blocksLayout, const QList<QWidget *> &blocks);

  const Translations &m_translations;
  StickySectionBar *m_sectionBar;
  QHash<QString, QPointer<QWidget>> m_labels;
  QVBoxLayout *m_overview;
  ReportProductsSection *m_products;
  QVBoxLayout *m_staff;
  QVBoxLayout *m_hours;
  QVBoxLayout *m_cash;
  QPointer<DailyRevenueChart> m_chart;
  ReportBusyHoursCard *m_busyHours = nullptr;
};
