/*
 * Reads and writes the company settings over the API. The free coroutines make the request and
 * parse the reply, and the public methods run them through runGuarded to get a Result. Each update
 * sends one section to its own path, while the reply is parsed as the complete settings.
 */
#include "features/settings/business_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/state/state_scope.h"
#include "features/settings/bill_settings_json.h"

BusinessRepository::BusinessRepository(StateScope &scope)
    : BusinessRepository(scope.read<ApiClient>()) {}

namespace {

// Parsing happens inside the coroutine, so runGuarded covers it together with the request.
QCoro::Task<BusinessSettings> fetchBusiness(ApiClient &api) {
  co_return BusinessSettings::fromJson(co_await api.get(QStringLiteral("/settings/business")));
}

Json textsJson(const QList<QString> &texts) {
  Json list = Json::array();
  for (const QString &text : texts) list.push_back(text.toStdString());
  return list;
}

// The section and body are taken by value, so the coroutine's frame owns them while the request is
// suspended. The client is only referenced and must outlive the task.
QCoro::Task<BusinessSettings> putSettings(ApiClient &api, QString section, Json body) {
  co_return BusinessSettings::fromJson(
      co_await api.put(QStringLiteral("/settings/business/") + section, std::move(body)));
}

}  // namespace

QCoro::Task<Result<BusinessSettings>> BusinessRepository::fetchSettings() {
  co_return co_await runGuarded(fetchBusiness(m_api));
}

QCoro::Task<Result<BusinessSettings>> BusinessRepository::updatePayments(
    QList<QString> enabledMethods, bool splitEnabled) {
  Json body = Json::object();
  body["enabled_methods"] = textsJson(enabledMethods);
  body["split_enabled"] = splitEnabled;
  co_return co_await runGuarded(putSettings(m_api, QStringLiteral("payments"), std::move(body)));
}

QCoro::Task<Result<BusinessSettings>> BusinessRepository::updateBillRules(BillSettings rules) {
  co_return co_await runGuarded(
      putSettings(m_api, QStringLiteral("bills"), billSettingsJson(rules)));
}

QCoro::Task<Result<BusinessSettings>> BusinessRepository::updateDelegation(QList<QString> manager) {
  Json body = Json::object();
  // The key is present for an empty list too: withdrawing the right sends "manager" with an empty
  // array.
  body["manager"] = textsJson(manager);
  co_return co_await runGuarded(putSettings(m_api, QStringLiteral("delegation"), std::move(body)));
}
