/*
 * Loads the settings on construction, marks them stale when a realtime event says they changed,
 * and passes saves on to the repository. The two paths treat failure differently: fetch replaces
 * an error with the defaults through orDefaults, while the save methods hand it to their caller. A
 * successful save publishes the returned settings through applySettingsResult.
 */
#include "features/settings/business_settings_notifier.h"

#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "features/settings/business_repository.h"

BusinessSettingsNotifier::BusinessSettingsNotifier(StateScope &scope)
    : m_repository(scope.read<BusinessRepository>()) {
  connect(&scope.read<RealtimeClient>(), &RealtimeClient::eventReceived, this,
          [this](const RealtimeEvent &event) {
            if (event.type == u"settings.changed") invalidate();
          });
  // Comes after the connection, so a change announced during the first load is not missed.
  reload();
}

namespace {

// Takes the task by value and moves it into its own frame, which keeps the load alive while this
// coroutine waits. The error itself is dropped here, so readers cannot tell a failed load from one
// that returned the defaults.
QCoro::Task<Result<BusinessSettings>> orDefaults(QCoro::Task<Result<BusinessSettings>> load) {
  Result<BusinessSettings> result = co_await std::move(load);
  if (result.isSuccess()) co_return result;
  co_return Success<BusinessSettings>{BusinessSettings::defaults()};
}

}  // namespace

QCoro::Task<Result<BusinessSettings>> BusinessSettingsNotifier::fetch() {
  return orDefaults(m_repository.fetchSettings());
}

std::optional<AppError> BusinessSettingsNotifier::applySettingsResult(
    const Result<BusinessSettings> &result) {
  if (const AppError *error = result.error()) return *error;
  setData(*result.value());
  return std::nullopt;
}

QCoro::Task<std::optional<AppError>> BusinessSettingsNotifier::savePayments(QList<QString> methods,
                                                                            bool split) {
  // The notifier may be destroyed during the request. The result lives in the coroutine's frame,
  // so the outcome can still be returned then, but members must not be touched, and the new
  // settings are not published.
  QPointer<BusinessSettingsNotifier> self(this);
  const Result<BusinessSettings> result =
      co_await m_repository.updatePayments(std::move(methods), split);
  if (!self) co_return result.error() ? std::optional<AppError>(*result.error()) : std::nullopt;
  co_return applySettingsResult(result);
}

QCoro::Task<std::optional<AppError>> BusinessSettingsNotifier::saveBillRules(BillSettings rules) {
  QPointer<BusinessSettingsNotifier> self(this);
  const Result<BusinessSettings> result = co_await m_repository.updateBillRules(std::move(rules));
  if (!self) co_return result.error() ? std::optional<AppError>(*result.error()) : std::nullopt;
  co_return applySettingsResult(result);
}

QCoro::Task<std::optional<AppError>> BusinessSettingsNotifier::setManagerDelegation(
    QList<QString> manager) {
  QPointer<BusinessSettingsNotifier> self(this);
  const Result<BusinessSettings> result =
      co_await m_repository.updateDelegation(std::move(manager));
  // The same rule as in savePayments: without the notifier, report the outcome and leave the state
  // alone.
  if (!self) co_return result.error() ? std::optional<AppError>(*result.error()) : std::nullopt;
  co_return applySettingsResult(result);
}
