/*
 * Runs the deletion requests through the repository and brings the signed-in session into line
 * with the answer. Each operation takes the repository and the auth notifier from the scope,
 * awaits the request, updates the session and then returns either no value or the error. Some
 * server codes steer this: two failures also refresh the user, and one is taken as success.
 */
#include "features/account/deletion_controller.h"

#include "core/auth/auth_notifier.h"
#include "core/state/state_scope.h"
#include "features/account/deletion_repository.h"

namespace {
bool isDeletionApiCode(const AppError &error, QLatin1String code) {
  // Null for an error of another kind: a GenericError carries no server code, so it matches none.
  const ApiError *api = error.as<ApiError>();
  return api && api->code == code;
}
}  // namespace

bool isOwnerMustDeleteCompany(const AppError &error) {
  return isDeletionApiCode(error, QLatin1String("owner_must_delete_company"));
}

QCoro::Task<std::optional<AppError>> DeletionController::deleteAccount(std::optional<QString> code,
                                                                       QString password) {
  // Both references are taken before the first suspension, and nothing after it touches the
  // controller's members.
  DeletionRepository &repository = m_scope.read<DeletionRepository>();
  AuthNotifier &auth = readAuthNotifier(m_scope);
  // The server closes the account's sockets as it deletes it, perhaps before it answers.
  auth.setAccountDeletionInFlight(true);
  const Result<std::monostate> result =
      co_await repository.deleteAccount(std::move(code), std::move(password));
  if (!result.error()) {
    co_await auth.accountDeleted();
    co_return std::nullopt;
  }
  auth.setAccountDeletionInFlight(false);
  // The role the server knows decides which deletion page may open next.
  if (isOwnerMustDeleteCompany(*result.error())) co_await auth.refreshUser();
  co_return *result.error();
}

QCoro::Task<std::optional<AppError>> DeletionController::scheduleCompanyDeletion(
    std::optional<QString> code, QString password, QString slug) {
  DeletionRepository &repository = m_scope.read<DeletionRepository>();
  AuthNotifier &auth = readAuthNotifier(m_scope);
  // The repository expects the slug before the password, the reverse of this method's parameters.
  // Both are QString, so a swap would still compile.
  const Result<DateTime> result = co_await repository.scheduleCompanyDeletion(
      std::move(code), std::move(slug), std::move(password));
  if (const DateTime *due = result.value()) {
    // The server's date goes in first, so the session holds it while the refresh is still running.
    auth.setTenantDeletionDue(*due);
    co_await auth.refreshUser();
    co_return std::nullopt;
  }
  // Already scheduled: the user then carries the date the server holds.
  if (isDeletionApiCode(*result.error(), QLatin1String("deletion_pending")))
    co_await auth.refreshUser();
  co_return *result.error();
}

QCoro::Task<std::optional<AppError>> DeletionController::cancelCompanyDeletion() {
  DeletionRepository &repository = m_scope.read<DeletionRepository>();
  AuthNotifier &auth = readAuthNotifier(m_scope);
  const Result<std::monostate> result = co_await repository.restoreCompany();
  // With "no_deletion_pending" the code falls through, clears the date and reports success;
  // another error returns here and leaves the date as it was.
  if (result.error() && !isDeletionApiCode(*result.error(), QLatin1String("no_deletion_pending")))
    co_return *result.error();
  auth.setTenantDeletionDue(std::nullopt);
  co_await auth.refreshUser();
  co_return std::nullopt;
}
