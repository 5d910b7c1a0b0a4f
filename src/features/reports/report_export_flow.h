#pragma once

#include "features/reports/report_export.h"
#include "features/reports/report_summary.h"

#include <QCoro/QCoroTask>

class ReportsScreen;

// The download of a report file from the Reports tab: the sheet of kinds, the download of the
// period and scope on the screen with the page's exporting flag set, written into Downloads
// as it comes, then the file put in place and its toast. A page no longer shown stops the
// download; a failed, stopped or cut download leaves no file.
QCoro::Task<> exportReport(ReportsScreen *screen, ReportSummary summary);
