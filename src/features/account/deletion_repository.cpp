/*
 * Sends the deletion requests and turns their answers into results. A small coroutine wraps each
 * API call and reduces its JSON to what the caller needs, either nothing or the due date, and
 * runGuarded makes a Result of it. Both deletions share one credentials body, to which the company
 * request adds its slug.
 */
#include "features/account/deletion_repository.h"

#include "core/api/api_client.h"
#include "core/api/app_error.h"
#include "core/api/run_guarded.h"
#include "core/state/state_scope.h"

namespace {
// Only the answer's content is dropped; an exception from the call still passes through the await.
QCoro::Task<> ignoreDeletionAnswer(QCoro::Task<Json> call) {
  co_await std::move(call);
}

QCoro::Task<DateTime> readDeletionDue(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  const auto it = answer.find("deletion_due_at");
  // A missing key, a null and a number all end here, so no later code sees a success without a
  // date.
  if (it == answer.end() || !it->is_string())
    throw AppError(GenericError{QStringLiteral("deletion_due_at missing")});
  const std::optional<DateTime> due = tryParseDate(QString::fromStdString(it->get<std::string>()));
  if (!due) throw AppError(GenericError{QStringLiteral("deletion_due_at is not a date")});
  co_return *due;
}
}  // namespace

Json deletionCredentialsBody(const QString &password, const std::optional<QString> &code) {
  Json body = Json::object();
  body["current_password"] = password.toStdString();
  // " 123456 " is sent as "123456"; a code of blanks alone adds no "code" key at all.
  if (code && !code->trimmed().isEmpty()) body["code"] = code->trimmed().toStdString();
  return body;
}

DeletionRepository::DeletionRepository(StateScope &scope) : m_api(scope.read<ApiClient>()) {}

QCoro::Task<Result<std::monostate>> DeletionRepository::deleteAccount(std::optional<QString> code,
                                                                      QString password) {
  co_return co_await runGuarded(ignoreDeletionAnswer(
      m_api.del(QStringLiteral("/me"), deletionCredentialsBody(password, code))));
}

QCoro::Task<Result<DateTime>> DeletionRepository::scheduleCompanyDeletion(
    std::optional<QString> code, QString slug, QString password) {
  Json body = deletionCredentialsBody(password, code);
  // Typing " My-Shop " confirms "my-shop", so capitals and outer blanks do not matter.
  body["confirm_slug"] = slug.trimmed().toLower().toStdString();
  co_return co_await runGuarded(
      readDeletionDue(m_api.del(QStringLiteral("/me/company"), std::move(body))));
}

QCoro::Task<Result<std::monostate>> DeletionRepository::restoreCompany() {
  co_return co_await runGuarded(
      ignoreDeletionAnswer(m_api.post(QStringLiteral("/me/company/restore"))));
}
