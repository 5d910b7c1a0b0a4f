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
  reload();
}

namespace {

QCoro::Task<Result<BusinessSettings>> orDefaults(QCoro::Task<Result<BusinessSettings>> load) {
  Result<BusinessSettings> result = co_await std::move(load);
  if (result.isSuccess()) co_return result;
  co_return Success<BusinessSettings>{BusinessSettings::defaults()};
}

}  // namespace

QCoro::Task<Result<BusinessSettings>> BusinessSettingsNotifier::fetch() {
  return orDefaults(m_repository.fetchSettings());
}
