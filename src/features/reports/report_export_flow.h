#pragma once

#include "features/reports/report_export.h"
#include "features/reports/report_summary.h"

#include <QCoro/QCoroTask>
#include <QRect>

#include <optional>

class FileSaver;
class ReportsScreen;

// saveReportFileProvider: writes a downloaded report through the file saver and gives its
// path (none when the saver gives none). A failing write raises FileSaveError.
QCoro::Task<std::optional<QString>> saveReportFile(FileSaver &saver, ReportFile file, QRect anchor);

// The download of a report file from the Reports tab: the sheet of kinds, the download of the
// period and scope on the screen with the page's exporting flag set, then the save and its
// toast. A page no longer shown when the answer comes saves nothing and shows nothing.
QCoro::Task<> exportReport(ReportsScreen *screen, ReportSummary summary);
