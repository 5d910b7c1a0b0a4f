#include "features/settings/business_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/state/state_scope.h"

BusinessRepository::BusinessRepository(StateScope &scope)
    : BusinessRepository(scope.read<ApiClient>()) {}

namespace {

QCoro::Task<BusinessSettings> fetchBusiness(ApiClient &api) {
  co_return BusinessSettings::fromJson(co_await api.get(QStringLiteral("/settings/business")));
}

}  // namespace

QCoro::Task<Result<BusinessSettings>> BusinessRepository::fetchSettings() {
  co_return co_await runGuarded(fetchBusiness(m_api));
}
