#pragma once

#include "features/reports/report_filter.h"

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;
class Translations;

// The custom range picker: two days between `first` and `last`, starting from `initial`;
// none when dismissed.
QCoro::Task<std::optional<ReportDayRange>> pickReportRange(QWidget *context,
                                                           const Translations &translations,
                                                           ReportDayRange initial, QDate first,
                                                           QDate last);
