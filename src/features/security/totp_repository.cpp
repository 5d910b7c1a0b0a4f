/*
 * Sends the two-factor requests and turns each JSON answer into a typed Result. Small reader
 * coroutines await the call and parse it, and they run inside runGuarded, so an error thrown while
 * reading the answer passes through the same guard as one from the request.
 */
#include "features/security/totp_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/state/state_scope.h"

namespace {
// A missing key or a value such as 1 or "true" reads as false, not as an error.
QCoro::Task<bool> readTotpEnabled(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  const auto it = answer.find("totp_enabled");
  co_return it != answer.end() && it->is_boolean() && it->get<bool>();
}

QCoro::Task<TotpSetup> readTotpSetup(QCoro::Task<Json> call) {
  co_return TotpSetup::fromJson(co_await std::move(call));
}

QCoro::Task<> ignoreTotpAnswer(QCoro::Task<Json> call) {
  co_await std::move(call);
}
}  // namespace

TotpRepository::TotpRepository(StateScope &scope) : m_api(scope.read<ApiClient>()) {}

QCoro::Task<Result<bool>> TotpRepository::status() {
  co_return co_await runGuarded(readTotpEnabled(m_api.get(QStringLiteral("/me"))));
}

QCoro::Task<Result<TotpSetup>> TotpRepository::setup(QString password) {
  Json body = Json::object();
  body["current_password"] = password.toStdString();
  co_return co_await runGuarded(
      readTotpSetup(m_api.post(QStringLiteral("/me/totp/setup"), std::move(body))));
}

QCoro::Task<Result<std::monostate>> TotpRepository::enable(QString code) {
  Json body = Json::object();
  // Blanks around the code are dropped, so " 123456 " is sent as "123456". The password is left
  // untrimmed, since blanks may be part of it.
  body["code"] = code.trimmed().toStdString();
  co_return co_await runGuarded(
      ignoreTotpAnswer(m_api.post(QStringLiteral("/me/totp/enable"), std::move(body))));
}

QCoro::Task<Result<std::monostate>> TotpRepository::disable(QString password, QString code) {
  Json body = Json::object();
  body["current_password"] = password.toStdString();
  body["code"] = code.trimmed().toStdString();
  co_return co_await runGuarded(
      ignoreTotpAnswer(m_api.post(QStringLiteral("/me/totp/disable"), std::move(body))));
}
