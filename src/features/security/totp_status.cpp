/*
 * Shares one status notifier among its holders: watch returns the living one or creates and loads
 * a new one, and invalidate acts only on a living one. The provider's weak pointer lets the status
 * go with its last holder.
 */
#include "features/security/totp_status.h"

#include "core/state/state_scope.h"
#include "features/security/totp_repository.h"

TotpStatusNotifier::TotpStatusNotifier(TotpRepository &repository) : m_repository(repository) {}

QCoro::Task<Result<bool>> TotpStatusNotifier::fetch() {
  co_return co_await m_repository.status();
}

TotpEnabledProvider::TotpEnabledProvider(StateScope &scope)
    : m_repository(scope.read<TotpRepository>()) {}

std::shared_ptr<TotpStatusNotifier> TotpEnabledProvider::watch() {
  if (auto alive = m_live.lock()) return alive;
  auto made = std::make_shared<TotpStatusNotifier>(m_repository);
  m_live = made;
  made->reload();
  return made;
}

void TotpEnabledProvider::invalidate() {
  if (auto alive = m_live.lock()) alive->invalidate();
}

void retryTotpStatus(StateScope &scope) {
  scope.read<TotpEnabledProvider>().invalidate();
}
