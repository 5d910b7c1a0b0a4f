#pragma once

#include "core/api/app_error.h"
#include "core/auth/auth_state.h"
#include "core/state/notifier.h"
#include "models/date_time.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class ApiClient;
class AuthRepository;
class LoginService;
class PasswordChangeService;
class RealtimeClient;
class StateScope;

// The sign-in state (authProvider). Operations return the error to show, or none; each
// changes the state once, at its end. The realtime channel runs from every sign-in until
// the sign-in ends.
class AuthNotifier : public ValueNotifier<AuthState> {
 public:
  // Restores the stored sign-in right after construction, from the event loop.
  explicit AuthNotifier(StateScope &scope);
  ~AuthNotifier() override;

  void signIn(AppUser user);
  QCoro::Task<std::optional<AppError>> login(QString tenantSlug, QString email, QString password);
  QCoro::Task<std::optional<AppError>> verifyTotp(QString code);
  QCoro::Task<std::optional<AppError>> changePassword(QString currentPassword, QString newPassword);
  QCoro::Task<std::optional<AppError>> refreshUser();
  void setTenantDeletionDue(std::optional<DateTime> dueAt);

  // Ends a sign-in that the server no longer honours; only while signed in or in the
  // forced password change, so a late refusal shows no second notice.
  QCoro::Task<> expire(QString notice);
  QCoro::Task<> logout();
  QCoro::Task<> accountDeleted();
  // While the own account's deletion is in flight the server may end the sign-in before it
  // answers; that revocation is held back so the session ends as "account_deleted". A held
  // revocation runs when the deletion fails.
  void setAccountDeletionInFlight(bool inFlight);
  QCoro::Task<> backToLogin();

  // Resolves once the start-up restore has run.
  QCoro::Task<> restored();

 private:
  QCoro::Task<> restore();

  ApiClient &m_api;
  AuthRepository &m_repository;
  LoginService &m_loginService;
  PasswordChangeService &m_passwordChangeService;
  RealtimeClient &m_realtime;
  bool m_expiring = false;
  bool m_deletingAccount = false;
  bool m_revokedWhileDeleting = false;
  bool m_restored = false;
};

// The AuthNotifier of the scope, for features outside the sign-in.
AuthNotifier &readAuthNotifier(StateScope &scope);
