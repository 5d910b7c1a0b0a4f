/*
 * Normalises the typed tenant and e-mail, then hands the login to the repository.
 */
#include "core/auth/login_service.h"

#include "core/auth/auth_repository.h"
#include "core/state/state_scope.h"

LoginService::LoginService(StateScope &scope) : LoginService(scope.read<AuthRepository>()) {}

QCoro::Task<Result<LoginOutcome>> LoginService::login(QString email, QString password,
                                                      QString tenant) {
  // " Cafe " becomes "cafe"; the password is left as typed, since spaces may belong to it.
  const QString slug = tenant.trimmed().toLower();
  const QString address = email.trimmed();
  // Checked after trimming, so a tenant of spaces alone is refused too.
  if (slug.isEmpty() || address.isEmpty() || password.isEmpty())
    co_return Failure{ApiError{QString(), 400, QStringLiteral("missing_fields"), Json::object()}};
  co_return co_await m_repository.login(address, password, slug);
}
