/*
 * Holds the sign-in state and moves it from the start-up restore through signed out, second factor
 * or forced password change to signed in and back. An operation awaits the repository or a
 * service, then returns the error and leaves the state alone, or sets the next state. Every
 * completed sign-in passes through signIn(), which also starts the realtime channel. The ways out
 * read the stored company slug for the sign-in form, and stop if the notifier goes during an
 * await.
 */
#include "core/auth/auth_notifier.h"

#include "core/api/api_client.h"
#include "core/auth/auth_repository.h"
#include "core/auth/login_service.h"
#include "core/auth/password_change_service.h"
#include "core/logging/log_categories.h"
#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QTimer>

AuthNotifier::AuthNotifier(StateScope &scope)
    : ValueNotifier<AuthState>(AuthRestoring{}),
      m_api(scope.read<ApiClient>()),
      m_repository(scope.read<AuthRepository>()),
      m_loginService(scope.read<LoginService>()),
      m_passwordChangeService(scope.read<PasswordChangeService>()),
      m_realtime(scope.read<RealtimeClient>()) {
  m_api.setOnSessionExpired([this] { expire(QStringLiteral("session_expired")); });
  m_realtime.setOnAccessRevoked([this] { expire(QStringLiteral("access_revoked")); });
  // With `this` as context the call is dropped if the notifier goes before the event loop runs.
  QTimer::singleShot(0, this, [this] { restore(); });
}

AuthNotifier::~AuthNotifier() {
  // Both callbacks capture `this`, so they are emptied before the notifier goes.
  m_api.setOnSessionExpired({});
  m_realtime.setOnAccessRevoked({});
}

QCoro::Task<> AuthNotifier::restore() {
  // The scope may go while the secure store answers (a short-lived client in tests).
  const QPointer<AuthNotifier> self(this);
  const std::optional<QString> slug = co_await m_repository.readTenantSlug();
  if (!self) co_return;
  std::optional<AppUser> user = co_await m_repository.restoreSession();
  if (!self) co_return;
  // Raised before the state changes, since restored() tests it again on changed().
  m_restored = true;
  if (user)
    signIn(std::move(*user));
  else
    setValue(AuthSignedOut({slug, std::nullopt}));
}

// A loop, because a change from elsewhere, such as a login that ends first, does not mean the
// restore has run.
QCoro::Task<> AuthNotifier::restored() {
  while (!m_restored) co_await qCoro(this, &NotifierBase::changed);
}

void AuthNotifier::signIn(AppUser user) {
  qCDebug(lcAuth) << "signed in";
  // The state comes first: a revocation reported as soon as the channel starts must find
  // AuthSignedIn, or expire() may ignore it. A signed-in user's password change also ends here, so
  // start() can be called again with no disconnect() between.
  setValue(AuthSignedIn({std::move(user)}));
  m_realtime.start();
}

QCoro::Task<std::optional<AppError>> AuthNotifier::login(QString tenantSlug, QString email,
                                                         QString password) {
  const Result<LoginOutcome> result =
      co_await m_loginService.login(std::move(email), std::move(password), std::move(tenantSlug));
  if (const AppError *error = result.error()) {
    qCDebug(lcAuth) << "sign-in refused or failed";
    co_return *error;
  }
  // The last branch takes whatever is neither of the first two, so a new kind of outcome needs a
  // branch of its own.
  std::visit(
      [this](const auto &outcome) {
        using T = std::decay_t<decltype(outcome)>;
        if constexpr (std::is_same_v<T, LoginSignedIn>) {
          signIn(outcome.user());
        } else if constexpr (std::is_same_v<T, LoginPasswordChangeRequired>) {
          setValue(
              AuthMustChangePassword({outcome.user(), outcome.reason(), outcome.changeToken()}));
        } else {
          setValue(AuthTotpRequired({outcome.user(), outcome.totpToken()}));
        }
      },
      *result.value());
  co_return std::nullopt;
}

QCoro::Task<std::optional<AppError>> AuthNotifier::verifyTotp(QString code) {
  const auto *pending = std::get_if<AuthTotpRequired>(&value());
  if (!pending) co_return AppError(SessionExpiredError{});
  // Copied before the await, as `pending` points into a state that may be replaced meanwhile.
  const QString totpToken = pending->totpToken();
  const Result<LoginOutcome> result = co_await m_repository.verifyTotp(std::move(code), totpToken);
  if (const AppError *error = result.error()) co_return *error;
  if (const auto *signedIn = std::get_if<LoginSignedIn>(result.value())) {
    signIn(signedIn->user());
  } else if (const auto *change = std::get_if<LoginPasswordChangeRequired>(result.value())) {
    setValue(AuthMustChangePassword({change->user(), change->reason(), change->changeToken()}));
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<AppError>> AuthNotifier::changePassword(QString currentPassword,
                                                                  QString newPassword) {
  // Only a forced change carries a token; a signed-in user's change leaves it empty.
  std::optional<QString> changeToken;
  QString email;
  if (const auto *forced = std::get_if<AuthMustChangePassword>(&value())) {
    changeToken = forced->changeToken();
    email = forced->user().email();
  } else if (const auto *signedIn = std::get_if<AuthSignedIn>(&value())) {
    email = signedIn->user().email();
  } else {
    co_return AppError(SessionExpiredError{});
  }
  const Result<AppUser> result = co_await m_passwordChangeService.changePassword(
      std::move(changeToken), std::move(currentPassword), email, std::move(newPassword));
  if (const AppError *error = result.error()) co_return *error;
  signIn(*result.value());
  co_return std::nullopt;
}

QCoro::Task<std::optional<AppError>> AuthNotifier::refreshUser() {
  if (!std::holds_alternative<AuthSignedIn>(value())) co_return AppError(SessionExpiredError{});
  const Result<AppUser> result = co_await m_repository.fetchMe();
  if (const AppError *error = result.error()) co_return *error;
  // A reload that returns after a sign-out changes nothing.
  if (std::holds_alternative<AuthSignedIn>(value())) setValue(AuthSignedIn({*result.value()}));
  co_return std::nullopt;
}

void AuthNotifier::setTenantDeletionDue(std::optional<DateTime> dueAt) {
  const auto *signedIn = std::get_if<AuthSignedIn>(&value());
  if (!signedIn) return;
  AppUser::Fields user = signedIn->user().data();
  TenantInfo::Fields tenant = user.tenant.data();
  tenant.deletionDueAt = std::move(dueAt);
  user.tenant = TenantInfo(std::move(tenant));
  setValue(AuthSignedIn({AppUser(std::move(user))}));
}

void AuthNotifier::setAccountDeletionInFlight(bool inFlight) {
  // Lowered before expire() runs, which would otherwise hold the revocation again.
  m_deletingAccount = inFlight;
  // While `inFlight` is true the test stops before the exchange, so a held revocation stays held;
  // on false the flag is read and cleared in one step, and expire() runs only if it was set.
  if (inFlight || !std::exchange(m_revokedWhileDeleting, false)) return;
  expire(QStringLiteral("access_revoked"));
}

QCoro::Task<> AuthNotifier::expire(QString notice) {
  if (m_deletingAccount && notice == QLatin1String("access_revoked")) {
    m_revokedWhileDeleting = true;
    co_return;
  }
  // The state stays signed in until the last step, so this flag turns away a second report, from
  // the API or the channel, that comes during the awaits.
  if (m_expiring) co_return;
  if (!std::holds_alternative<AuthSignedIn>(value()) &&
      !std::holds_alternative<AuthMustChangePassword>(value()))
    co_return;
  m_expiring = true;
  const QPointer<AuthNotifier> self(this);
  const std::optional<QString> slug = co_await m_repository.readTenantSlug();
  if (!self) co_return;
  co_await m_realtime.disconnect();
  if (!self) co_return;
  co_await m_repository.clearTokens();
  if (!self) co_return;
  m_expiring = false;
  qCDebug(lcAuth).noquote() << "signed out:" << notice;
  setValue(AuthSignedOut({slug, std::move(notice)}));
}

QCoro::Task<> AuthNotifier::logout() {
  const QPointer<AuthNotifier> self(this);
  co_await m_realtime.disconnect();
  if (!self) co_return;
  co_await m_repository.logout();
  if (!self) co_return;
  // Still readable here: the sign-out removes the access and refresh tokens, not the slug.
  const std::optional<QString> slug = co_await m_repository.readTenantSlug();
  if (!self) co_return;
  qCDebug(lcAuth) << "signed out by the user";
  setValue(AuthSignedOut({slug, std::nullopt}));
}

QCoro::Task<> AuthNotifier::accountDeleted() {
  // Cleared directly, as setAccountDeletionInFlight(false) would run a held revocation with its
  // "access_revoked" notice.
  m_deletingAccount = false;
  m_revokedWhileDeleting = false;
  const QPointer<AuthNotifier> self(this);
  co_await m_realtime.disconnect();
  if (!self) co_return;
  co_await m_repository.clearTokens();
  if (!self) co_return;
  const std::optional<QString> slug = co_await m_repository.readTenantSlug();
  if (!self) co_return;
  setValue(AuthSignedOut({slug, QStringLiteral("account_deleted")}));
}

// Leaves an unfinished sign-in: neither the tokens nor the channel are touched, so this does not
// end a signed-in session.
QCoro::Task<> AuthNotifier::backToLogin() {
  const QPointer<AuthNotifier> self(this);
  const std::optional<QString> slug = co_await m_repository.readTenantSlug();
  if (!self) co_return;
  setValue(AuthSignedOut({slug, std::nullopt}));
}

AuthNotifier &readAuthNotifier(StateScope &scope) {
  return scope.read<AuthNotifier>();
}
