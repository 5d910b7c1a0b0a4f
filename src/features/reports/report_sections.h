#pragma once

#include "features/reports/busiest_hours_heatmap.h"
#include "features/reports/report_card.h"
#include "features/reports/report_summary.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class GlassButton;
class QVBoxLayout;
class ReportRankedList;
class SearchField;
class SectionLabel;
class Translations;

// The sections of the Reports tab, in order.
inline const QStringList kReportSectionIds = {QStringLiteral("overview"),
                                              QStringLiteral("products"), QStringLiteral("staff"),
                                              QStringLiteral("hours"), QStringLiteral("cash")};

// The name a section's label bears, to scroll to it.
QString reportSectionKey(const QString &sectionId);
// A section's label, bearing that name.
SectionLabel *reportSectionLabel(const Translations &translations, const QString &sectionId);

// The product search of the screen; kept across periods and scopes.
struct ReportProductsState {
  QString searchText;
  bool showAllProducts = false;
};

// Each section's slivers: its label, then its blocks.
QList<QWidget *> reportOverviewSection(const Translations &translations,
                                       const ReportSummary &summary);
QList<QWidget *> reportStaffSection(const Translations &translations, const DailyReport &report);
QList<QWidget *> reportHoursSection(const Translations &translations, const ReportSummary &summary);
QList<QWidget *> reportCashSection(const Translations &translations, const DailyReport &report);

// The blocks under a section's label. The overview places `chart` (the daily revenue chart, or
// none) and the hours section `busyHours` (its first card), so a page can keep them.
QList<QWidget *> reportOverviewBlocks(const Translations &translations,
                                      const ReportSummary &summary, QWidget *chart);
QList<QWidget *> reportStaffBlocks(const Translations &translations, const DailyReport &report);
QList<QWidget *> reportHoursBlocks(const Translations &translations, const DailyReport &report,
                                   QWidget *busyHours);
QList<QWidget *> reportCashBlocks(const Translations &translations, const DailyReport &report);

// The busy-hours card: the heat map of the report's hours, or "no sales" without any. New
// figures go to the heat map it holds, which keeps its cell for the same range.
class ReportBusyHoursCard : public ReportCard {
  Q_OBJECT
 public:
  ReportBusyHoursCard(const Translations &translations, const ReportSummary &summary,
                      QWidget *parent = nullptr);
  void setSummary(const ReportSummary &summary);
  BusiestHoursHeatmap *heatmap() const { return m_heatmap; }

 private:
  ReportBusyHoursCard(const Translations &translations, const ReportSummary &summary,
                      QWidget *holder, QWidget *parent);

  const Translations &m_translations;
  QVBoxLayout *m_holder;
  QPointer<BusiestHoursHeatmap> m_heatmap;
  QPointer<QWidget> m_noSales;
};

// The products section: categories, the search and the ranked products. A keystroke rebuilds
// only the list; a new report keeps the search field as it is.
class ReportProductsSection : public QWidget {
  Q_OBJECT
 public:
  ReportProductsSection(const Translations &translations, const DailyReport &report,
                        ReportProductsState &state, QWidget *parent = nullptr);

  // New figures, filtered with the text typed so far.
  void setReport(const DailyReport &report);

  // Null while the report has no products.
  SearchField *search() const;
  ReportRankedList *list() const { return m_list; }
  // The show all / show less button, or null while none is shown.
  GlassButton *showAllButton() const;
  qsizetype shownRows() const { return m_shownRows; }

 private:
  void rebuildList();

  const Translations &m_translations;
  DailyReport m_report;
  ReportProductsState &m_state;
  QWidget *m_categories = nullptr;
  QWidget *m_searchBox = nullptr;
  SearchField *m_search = nullptr;
  QWidget *m_listArea = nullptr;
  ReportRankedList *m_list = nullptr;
  QString m_listEmptyText;
  GlassButton *m_showAll = nullptr;
  qsizetype m_shownRows = 0;
};
