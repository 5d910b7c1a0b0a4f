/*
 * Checks a new password against PasswordRules and passes it on only when all rules hold.
 */
#include "core/auth/password_change_service.h"

#include "core/auth/auth_repository.h"
#include "core/auth/password_rules.h"
#include "core/state/state_scope.h"

PasswordChangeService::PasswordChangeService(StateScope &scope)
    : PasswordChangeService(scope.read<AuthRepository>()) {}

QCoro::Task<Result<AppUser>> PasswordChangeService::changePassword(
    std::optional<QString> changeToken, QString currentPassword, QString email,
    QString newPassword) {
  // The e-mail serves this check alone and is not sent; a refusal comes back as an ordinary
  // Failure, so callers handle both alike.
  if (!PasswordRules(newPassword, email).valid())
    co_return Failure{ApiError{QString(), 422, QStringLiteral("password_policy"), Json::object()}};
  co_return co_await m_repository.changePassword(std::move(changeToken), std::move(currentPassword),
                                                 std::move(newPassword));
}
