#pragma once

#include "core/state/notifier.h"
#include "features/reports/report_filter.h"
#include "features/reports/report_sections.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

class GlassChip;
class GlassIconButton;
class ProgressSpinner;
class PageScaffold;
class QVBoxLayout;
class ReportChipRow;
class ReportSectionsView;
class StateScope;
class StickySectionBar;

// The Reports tab: the period and scope chips, the figures of that period in five sections
// with a bar that jumps between them, pull to refresh, and the loading and error states.
class ReportsScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ReportsScreen(StateScope &scope, QWidget *parent = nullptr);
  ~ReportsScreen() override;

  PageScaffold *scaffold() const { return m_scaffold; }
  ReportChipRow *periodRow() const { return m_periodRow; }
  // Null unless the scope chips are shown.
  ReportChipRow *scopeRow() const;
  QString subtitle() const;
  // The body's current content: the sections, a spinner or the error state.
  QWidget *shown() const { return m_shown; }
  StickySectionBar *sectionBar() const;
  // The sections while figures are shown, else null.
  ReportSectionsView *sections() const { return m_sections; }
  // Opens the custom range picker (the custom chip's tap).
  QCoro::Task<> pickCustomRange();
  // Loads the figures again (pull to refresh; F5 here).
  void refresh();

  StateScope &scope() const { return m_scope; }
  // The download button: null unless report export is on and figures are shown.
  GlassIconButton *downloadButton() const;
  // True while a report file downloads: the button is disabled and a spinner shows.
  bool exporting() const { return m_exporting; }
  void setExporting(bool exporting);

 private:
  // Builds the page for the language; the header and body then follow their state in place.
  void buildScaffold();
  QWidget *buildHeader();
  void updateHeader();
  void showSummary();
  void replaceShown(QWidget *next);
  void updateDownload();

  StateScope &m_scope;
  ReportProductsState m_products;
  QVBoxLayout *m_layout;
  PageScaffold *m_scaffold = nullptr;
  ReportChipRow *m_periodRow = nullptr;
  ReportChipRow *m_scopeRow = nullptr;
  QList<std::pair<ReportPreset, GlassChip *>> m_presetChips;
  GlassChip *m_customChip = nullptr;
  GlassChip *m_mineChip = nullptr;
  GlassChip *m_allChip = nullptr;
  QWidget *m_body = nullptr;
  QVBoxLayout *m_bodyLayout = nullptr;
  QWidget *m_shown = nullptr;
  ReportSectionsView *m_sections = nullptr;
  QString m_subtitle;
  std::shared_ptr<ValueNotifier<bool>> m_exportFlag;
  QPointer<GlassIconButton> m_download;
  QPointer<ProgressSpinner> m_exportSpinner;
  bool m_exporting = false;
};
