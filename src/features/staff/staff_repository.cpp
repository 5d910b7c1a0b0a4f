/*
 * Turns staff operations into API calls under /staff and their JSON answers into models. Each
 * request method starts the HTTP call, hands its task to a small reader coroutine that awaits and
 * decodes it, and awaits that reader through runGuarded(), which yields the Result the caller
 * checks. The body builders are separate from the sending and depend on nothing but their
 * arguments.
 */
#include "features/staff/staff_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/api/url_encoding.h"
#include "core/state/state_scope.h"
#include "models/json_reader.h"
#include "models/model_enum.h"

namespace {
// The task is taken by value, so this coroutine's frame owns the call until it is answered.
QCoro::Task<QList<StaffMember>> readStaffList(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  co_return JsonReader(answer, "StaffList").recordList<StaffMember>("items");
}

QCoro::Task<StaffMember> readStaffMember(QCoro::Task<Json> call) {
  co_return StaffMember::fromJson(co_await std::move(call));
}

QCoro::Task<StaffCredentials> readStaffCredentials(QCoro::Task<Json> call) {
  co_return StaffCredentials::fromJson(co_await std::move(call));
}

QCoro::Task<> ignoreStaffAnswer(QCoro::Task<Json> call) {
  // The answer is dropped, but the wait is still needed: an exception from the call surfaces here,
  // inside runGuarded().
  co_await std::move(call);
}

Json staffTexts(const QList<QString> &texts) {
  Json array = Json::array();
  for (const QString &text : texts) array.push_back(text.toStdString());
  return array;
}

Json staffPermissionKeys(const QList<Permission> &permissions) {
  Json array = Json::array();
  for (Permission permission : permissions)
    array.push_back(permissionWireKey(permission).toStdString());
  return array;
}

QString staffPath(const QString &id) {
  return QStringLiteral("/staff/") + pathSegment(id);
}
}  // namespace

StaffRepository::StaffRepository(StateScope &scope) : m_api(scope.read<ApiClient>()) {}

Json StaffRepository::createBody(const QList<QString> &branchIds, const QString &email,
                                 const QString &name, const QList<Permission> &permissions,
                                 Role role) {
  Json body = Json::object();
  // E-mail and name are trimmed here, so callers may pass raw field text.
  body["email"] = email.trimmed().toStdString();
  body["name"] = name.trimmed().toStdString();
  body["role"] = enumValueName(role).toStdString();
  body["branch_ids"] = staffTexts(branchIds);
  // Other roles send no permissions key, whatever list the caller passed.
  if (role == Role::custom) body["permissions"] = staffPermissionKeys(permissions);
  return body;
}

// An unset optional leaves its key out, while a set one is sent even when it holds false or an
// empty list. A change with just active = false gives {"status": "disabled"}, and one with nothing
// set gives {}.
Json StaffRepository::updateBody(const StaffChange &change) {
  Json body = Json::object();
  if (change.name) body["name"] = change.name->trimmed().toStdString();
  if (change.branchIds) body["branch_ids"] = staffTexts(*change.branchIds);
  if (change.active) body["status"] = *change.active ? "active" : "disabled";
  if (change.permissions) body["permissions"] = staffPermissionKeys(*change.permissions);
  return body;
}

QCoro::Task<Result<QList<StaffMember>>> StaffRepository::list() {
  co_return co_await runGuarded(
      readStaffList(m_api.get(QStringLiteral("/staff"), {}, AnswerShape::object)));
}

QCoro::Task<Result<StaffCredentials>> StaffRepository::create(QList<QString> branchIds,
                                                              QString email, QString name,
                                                              QList<Permission> permissions,
                                                              Role role) {
  co_return co_await runGuarded(readStaffCredentials(
      m_api.post(QStringLiteral("/staff"), createBody(branchIds, email, name, permissions, role))));
}

// Both arguments are taken by value, so the coroutine keeps its own copies however long the
// caller's live.
QCoro::Task<Result<StaffMember>> StaffRepository::update(QString id, StaffChange change) {
  co_return co_await runGuarded(readStaffMember(m_api.patch(staffPath(id), updateBody(change))));
}

QCoro::Task<Result<std::monostate>> StaffRepository::remove(QString id) {
  co_return co_await runGuarded(ignoreStaffAnswer(m_api.del(staffPath(id))));
}

QCoro::Task<Result<StaffCredentials>> StaffRepository::resetPassword(QString id) {
  co_return co_await runGuarded(readStaffCredentials(
      m_api.post(staffPath(id) + QStringLiteral("/reset-password"), std::nullopt)));
}
