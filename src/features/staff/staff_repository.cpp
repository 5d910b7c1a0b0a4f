#include "features/staff/staff_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/state/state_scope.h"
#include "models/json_reader.h"

namespace {
QCoro::Task<QList<StaffMember>> readStaffList(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  co_return JsonReader(answer, "StaffList").recordList<StaffMember>("items");
}
}  // namespace

StaffRepository::StaffRepository(StateScope &scope) : m_api(scope.read<ApiClient>()) {}

QCoro::Task<Result<QList<StaffMember>>> StaffRepository::list() {
  co_return co_await runGuarded(readStaffList(m_api.get(QStringLiteral("/staff"))));
}
