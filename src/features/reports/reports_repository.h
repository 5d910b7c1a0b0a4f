#pragma once

#include "core/api/result.h"
#include "features/reports/report_export.h"
#include "features/reports/report_summary.h"
#include "models/daily_report.h"

#include <QDate>
#include <QString>

#include <optional>

#include <QCoro/QCoroTask>

class ApiClient;
class StateScope;

// reportsRepositoryProvider: the reports of the company.
class ReportsRepository {
 public:
  explicit ReportsRepository(StateScope &scope);
  explicit ReportsRepository(ApiClient &api) : m_api(api) {}
  virtual ~ReportsRepository() = default;

  // Today's figures of one branch.
  virtual QCoro::Task<Result<DailyReport>> fetchDailyReport(QString branchId);
  // A period's report: by preset when one is given, else from and to. A server that answers
  // a one-day period with 404 is asked for that day's report instead.
  virtual QCoro::Task<Result<ReportSummary>> fetchReportSummary(std::optional<QString> branchId,
                                                                QDate from,
                                                                std::optional<QString> preset,
                                                                QDate to);
  // A report file of the period and scope, as the server renders it, with the server's name;
  // its bytes go to `sink` as they come. After a failure, what the sink got is not the file.
  virtual QCoro::Task<Result<ReportFile>> fetchReportExport(ReportExport kind,
                                                            std::optional<QString> branchId,
                                                            QDate from, QString lang,
                                                            std::optional<QString> preset, QDate to,
                                                            ReportFileSink sink);

 private:
  ApiClient &m_api;
};
