#include "core/auth/auth_repository.h"

#include "core/api/api_client.h"
#include "core/state/state_scope.h"
#include "core/storage/token_store.h"
#include "models/json_reader.h"

namespace {
std::string utf8(const QString &text) {
  return text.toStdString();
}

// runGuarded's own form, awaiting into a local first: GCC 12 destroys the value of a
// co_await inside a braced initializer twice, which runGuarded does for every non-trivial
// value. Back to runGuarded once it avoids that.
template <class T>
QCoro::Task<Result<T>> guarded(QCoro::Task<T> call) {
  std::optional<AppError> error;
  try {
    T value = co_await std::move(call);
    co_return Success<T>{std::move(value)};
  } catch (const AppError &raised) {
    error = raised;
  } catch (const std::exception &raised) {
    error = GenericError{QString::fromUtf8(raised.what())};
  }
  co_return Failure{std::move(*error)};
}

AppUser userOf(const Json &answer) {
  return JsonReader(answer, "answer").record<AppUser>("user");
}
}  // namespace

AuthRepository::AuthRepository(StateScope &scope)
    : AuthRepository(scope.read<ApiClient>(), scope.read<TokenStore>()) {}

AuthRepository::AuthRepository(ApiClient &api, TokenStore &tokenStore)
    : m_api(api), m_tokenStore(tokenStore) {}

QCoro::Task<std::optional<AppUser>> AuthRepository::restoreSession() {
  auto user = std::make_shared<std::optional<AppUser>>();
  const std::function<void(const Json &)> previous = m_api.onSession();
  // The renewal's answer carries the user; a user that cannot be read fails the renewal.
  m_api.setOnSession([user, previous](const Json &answer) {
    *user = userOf(answer);
    if (previous) previous(answer);
  });
  bool renewed = false;
  try {
    renewed = co_await m_api.refreshSession();
  } catch (...) {
    m_api.setOnSession(previous);
    throw;
  }
  m_api.setOnSession(previous);
  if (!renewed) co_return std::nullopt;
  co_return *user;
}

QCoro::Task<LoginOutcome> AuthRepository::loginCall(QString email, QString password,
                                                    QString tenant) {
  // Built outside the await: GCC 12 miscompiles string literals in braced lists there.
  Json body{{"tenant", utf8(tenant)}, {"email", utf8(email)}, {"password", utf8(password)}};
  const Json answer = co_await m_api.post(QStringLiteral("/auth/login"), std::move(body), false);
  // Kept so the sign-in form can offer the company next time.
  co_await m_tokenStore.writeTenantSlug(tenant);
  co_await m_api.storeSession(answer);
  co_return loginOutcomeFromJson(answer);
}

QCoro::Task<Result<LoginOutcome>> AuthRepository::login(QString email, QString password,
                                                        QString tenant) {
  return guarded(loginCall(std::move(email), std::move(password), std::move(tenant)));
}

QCoro::Task<LoginOutcome> AuthRepository::totpCall(QString code, QString totpToken) {
  Json body{{"code", utf8(code)}};
  const Json answer =
      co_await m_api.post(QStringLiteral("/auth/totp"), std::move(body), false, totpToken);
  co_await m_api.storeSession(answer);
  co_return loginOutcomeFromJson(answer);
}

QCoro::Task<Result<LoginOutcome>> AuthRepository::verifyTotp(QString code, QString totpToken) {
  return guarded(totpCall(std::move(code), std::move(totpToken)));
}

QCoro::Task<AppUser> AuthRepository::changePasswordCall(std::optional<QString> changeToken,
                                                        QString current, QString next) {
  Json body{{"current_password", utf8(current)}, {"new_password", utf8(next)}};
  const QString path = QStringLiteral("/auth/change-password");
  // Not a conditional expression: GCC 12 mishandles co_await inside one.
  Json answer;
  if (changeToken)
    answer = co_await m_api.post(path, std::move(body), false, *changeToken);
  else
    answer = co_await m_api.post(path, std::move(body));
  co_await m_api.storeSession(answer);
  co_return userOf(answer);
}

QCoro::Task<Result<AppUser>> AuthRepository::changePassword(std::optional<QString> changeToken,
                                                            QString currentPassword,
                                                            QString newPassword) {
  return guarded(changePasswordCall(std::move(changeToken), std::move(currentPassword),
                                    std::move(newPassword)));
}

QCoro::Task<AppUser> AuthRepository::meCall() {
  const Json answer = co_await m_api.get(QStringLiteral("/me"));
  co_return AppUser::fromJson(answer);
}

QCoro::Task<Result<AppUser>> AuthRepository::fetchMe() {
  return guarded(meCall());
}

QCoro::Task<> AuthRepository::logoutCall(QString refreshToken) {
  Json body{{"refresh_token", utf8(refreshToken)}};
  co_await m_api.post(QStringLiteral("/auth/logout"), std::move(body), false);
}

QCoro::Task<> AuthRepository::logout() {
  try {
    if (const auto token = co_await m_tokenStore.readRefreshToken(); token && !token->isEmpty())
      co_await logoutCall(*token);
  } catch (const std::exception &) {
    // Signing out never fails: the local tokens go all the same.
  }
  co_await clearTokens();
}

QCoro::Task<> AuthRepository::clearTokens() {
  m_api.clearAccessToken();
  try {
    co_await m_tokenStore.deleteRefreshToken();
  } catch (const std::exception &) {
    // The sign-out goes on: the access token is gone and nothing here can mend the store.
  }
}

QCoro::Task<std::optional<QString>> AuthRepository::readTenantSlug() {
  try {
    co_return co_await m_tokenStore.readTenantSlug();
  } catch (const std::exception &) {
    co_return std::nullopt;
  }
}
