#pragma once

#include "features/reports/report_export.h"
#include "features/reports/report_summary.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QWidget;
class Translations;

// The content of the export sheet: a button per file kind, each calling `choose` with its
// kind; the end-of-day report only for a report of one day, with a note otherwise.
QWidget *reportExportSheetContent(const Translations &translations, const ReportSummary &summary,
                                  std::function<void(ReportExport)> choose);

// The export sheet as a flow: the kind chosen, or none when dismissed.
QCoro::Task<std::optional<ReportExport>> showExportSheet(QWidget *context,
                                                         const Translations &translations,
                                                         ReportSummary summary);
