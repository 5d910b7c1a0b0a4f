#include "features/reports/report_export_flow.h"

#include "core/api/result.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "core/storage/file_saver.h"
#include "design/toast.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/reports/report_clock.h"
#include "features/reports/report_export_sheet.h"
#include "features/reports/report_filter_notifier.h"
#include "features/reports/reports_repository.h"
#include "features/reports/reports_screen.h"

#include <QPointer>

namespace {

// Where a share sheet would point on platforms that have one: the header's end corner.
constexpr int kAnchorSide = 44;
constexpr int kAnchorInset = 8;

bool stillShown(const QPointer<ReportsScreen> &page) {
  return page && page->isVisible();
}

QRect exportAnchor(const QWidget &page) {
  const QWidget *window = page.window();
  const int x = page.layoutDirection() == Qt::RightToLeft
                    ? kAnchorInset
                    : window->width() - kAnchorSide - kAnchorInset;
  return {x, 0, kAnchorSide, kAnchorSide};
}

// "tr" of "tr_TR" or "pt-BR": the language alone.
QString languageCode(const QString &locale) {
  return locale.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
}

}  // namespace

QCoro::Task<std::optional<QString>> saveReportFile(FileSaver &saver, ReportFile file,
                                                   QRect anchor) {
  QCoro::Task<QString> saving = saver.saveFile(file.fileName, std::move(file.bytes), anchor);
  const QString path = co_await std::move(saving);
  if (path.isEmpty()) co_return std::nullopt;
  co_return path;
}

QCoro::Task<> exportReport(ReportsScreen *screen, ReportSummary summary) {
  const QPointer<ReportsScreen> page(screen);
  StateScope &scope = screen->scope();
  const Translations &t = scope.read<Translations>();
  QCoro::Task<std::optional<ReportExport>> choosing = showExportSheet(screen, t, summary);
  const std::optional<ReportExport> kind = co_await std::move(choosing);
  if (!kind || !stillShown(page) || page->exporting()) co_return;

  const ReportFilter filter = scope.read<ReportFilterNotifier>().value();
  const ReportDayRange range = reportRange(filter, scope.read<ReportClock>().now());
  std::optional<QString> branchId;
  if (!filter.allBranches()) branchId = scope.read<SelectedBranchNotifier>().value();
  page->setExporting(true);
  QCoro::Task<Result<ReportFile>> download = scope.read<ReportsRepository>().fetchReportExport(
      *kind, branchId, range.start, languageCode(t.locale()), reportPresetQuery(filter.preset()),
      range.end);
  const Result<ReportFile> result = co_await std::move(download);
  // A tab left meanwhile stays alive behind the others: its button must work again.
  if (page) page->setExporting(false);
  if (!stillShown(page)) co_return;

  const ReportFile *file = result.value();
  if (!file) {
    showToast(page, t.text(TextKey(u"reports.download_failed")), true);
    co_return;
  }
  std::optional<QString> path;
  bool saveFailed = false;
  try {
    QCoro::Task<std::optional<QString>> saving =
        saveReportFile(scope.read<FileSaver>(), *file, exportAnchor(*page));
    path = co_await std::move(saving);
  } catch (const std::exception &) {
    saveFailed = true;
  }
  if (!stillShown(page)) co_return;
  if (saveFailed)
    showToast(page, t.text(TextKey(u"reports.save_failed")), true);
  else if (path)
    showToast(page, t.text(TextKey(u"reports.saved_to"), {{QStringLiteral("path"), *path}}));
}
