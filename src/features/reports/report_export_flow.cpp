/*
 * Runs one report download as a coroutine: it asks for the file kind, reads the filter, clock and
 * branch once that is answered, streams the download through a sink into a pending save, then
 * commits the save and shows a toast. The page can be hidden or destroyed during each wait, so it
 * is looked at again after each one. The exporting flag is set just before the download and
 * cleared right after it, whatever its result.
 */
#include "features/reports/report_export_flow.h"

#include "core/api/result.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "core/storage/file_saver.h"
#include "core/storage/pending_save.h"
#include "design/toast.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/reports/report_clock.h"
#include "features/reports/report_export_sheet.h"
#include "features/reports/report_filter_notifier.h"
#include "features/reports/reports_repository.h"
#include "features/reports/reports_screen.h"

#include <QPointer>

#include <memory>

namespace {

bool stillShown(const QPointer<ReportsScreen> &page) {
  return page && page->isVisible();
}

// "tr" of "tr_TR" or "pt-BR": the language alone.
QString languageCode(const QString &locale) {
  return locale.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
}

}  // namespace

QCoro::Task<> exportReport(ReportsScreen *screen, ReportSummary summary) {
  // Turns null when the screen is destroyed; the raw pointer is not used after the first wait.
  const QPointer<ReportsScreen> page(screen);
  StateScope &scope = screen->scope();
  const Translations &t = scope.read<Translations>();
  QCoro::Task<std::optional<ReportExport>> choosing = showExportSheet(screen, t, summary);
  const std::optional<ReportExport> kind = co_await std::move(choosing);
  // The flag is tested after the sheet has been answered, so if a download began while the sheet
  // was open, this one ends here instead of running beside it.
  if (!kind || !stillShown(page) || page->exporting()) co_return;

  const ReportFilter filter = scope.read<ReportFilterNotifier>().value();
  // The clock is read once, so both ends of the range come from the same moment even around
  // midnight.
  const ReportDayRange range = reportRange(filter, scope.read<ReportClock>().now());
  std::optional<QString> branchId;
  if (!filter.allBranches()) branchId = scope.read<SelectedBranchNotifier>().value();
  page->setExporting(true);
  // The file is named by the answer and written while it comes; dropped, it leaves nothing.
  FileSaver &saver = scope.read<FileSaver>();
  std::unique_ptr<PendingSave> save;
  // Tells a file that could not be opened from a download that failed, as the two end in different
  // toasts.
  bool saveRefused = false;
  ReportFileSink sink;
  // Refers to locals of this coroutine (`save`, `saveRefused`), which stay alive because the
  // download is awaited below before they go.
  sink.open = [&](const QString &fileName) -> QIODevice * {
    if (!stillShown(page)) return nullptr;
    try {
      save = saver.beginSave(fileName);
    } catch (const FileSaveError &) {
      saveRefused = true;
      return nullptr;
    }
    return &save->device();
  };
  sink.wanted = [page] { return stillShown(page); };
  QCoro::Task<Result<ReportFile>> download = scope.read<ReportsRepository>().fetchReportExport(
      *kind, branchId, range.start, languageCode(t.locale()), reportPresetQuery(filter.preset()),
      range.end, std::move(sink));
  const Result<ReportFile> result = co_await std::move(download);
  // A tab left meanwhile stays alive behind the others: its button must work again.
  if (page) page->setExporting(false);
  if (!stillShown(page)) co_return;

  const bool writeFailed = save && save->writeFailed();
  // Only a failure with no trouble on the file side is reported as a download failure; a refused
  // or broken write falls through, finds no path and gets the save toast.
  if (!result.value() && !saveRefused && !writeFailed) {
    showToast(page, t.text(TextKey(u"reports.download_failed")), true);
    co_return;
  }
  std::optional<QString> path;
  if (result.value() && save) {
    // A failed commit leaves `path` empty, which is what picks the error toast below.
    try {
      QCoro::Task<QString> committing = save->commit();
      path = co_await std::move(committing);
    } catch (const FileSaveError &) {
    }
  }
  if (!stillShown(page)) co_return;
  if (path)
    showToast(page, t.text(TextKey(u"reports.saved_to"), {{QStringLiteral("path"), *path}}));
  else
    showToast(page, t.text(TextKey(u"reports.save_failed")), true);
}
