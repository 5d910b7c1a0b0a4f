#pragma once

#include "core/api/result.h"
#include "models/daily_report.h"

#include <QString>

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

 private:
  ApiClient &m_api;
};
