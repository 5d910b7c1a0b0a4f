#pragma once

#include "features/reports/report_summary.h"

#include <QList>
#include <QString>
#include <QWidget>

class GlassButton;
class ReportRankedList;
class SearchField;
class Translations;

// The sections of the Reports tab, in order.
inline const QStringList kReportSectionIds = {QStringLiteral("overview"),
                                              QStringLiteral("products"), QStringLiteral("staff"),
                                              QStringLiteral("hours"), QStringLiteral("cash")};

// The name a section's label bears, to scroll to it.
QString reportSectionKey(const QString &sectionId);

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

// The products section: categories, the search and the ranked products. A keystroke rebuilds
// only the list.
class ReportProductsSection : public QWidget {
  Q_OBJECT
 public:
  ReportProductsSection(const Translations &translations, const DailyReport &report,
                        ReportProductsState &state, QWidget *parent = nullptr);

  SearchField *search() const { return m_search; }
  ReportRankedList *list() const { return m_list; }
  // The show all / show less button, or null while none is shown.
  GlassButton *showAllButton() const { return m_showAll; }
  qsizetype shownRows() const { return m_shownRows; }

 private:
  void rebuildList();

  const Translations &m_translations;
  DailyReport m_report;
  ReportProductsState &m_state;
  SearchField *m_search = nullptr;
  QWidget *m_listArea = nullptr;
  ReportRankedList *m_list = nullptr;
  GlassButton *m_showAll = nullptr;
  qsizetype m_shownRows = 0;
};
