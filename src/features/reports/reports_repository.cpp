#include "features/reports/reports_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/state/state_scope.h"

ReportsRepository::ReportsRepository(StateScope &scope)
    : ReportsRepository(scope.read<ApiClient>()) {}

namespace {

QCoro::Task<DailyReport> fetchDaily(ApiClient &api, QString branchId) {
  QueryParams query;
  query.append({QStringLiteral("branch_id"), branchId});
  co_return DailyReport::fromJson(
      co_await api.get(QStringLiteral("/reports/daily"), std::move(query)));
}

}  // namespace

QCoro::Task<Result<DailyReport>> ReportsRepository::fetchDailyReport(QString branchId) {
  co_return co_await runGuarded(fetchDaily(m_api, std::move(branchId)));
}
