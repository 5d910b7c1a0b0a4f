/*
 * Lists, creates, changes and deletes branches over the API. Each public method fills a JSON body
 * where one is needed and hands a file-local coroutine to runGuarded, which makes a Result of its
 * outcome. Ids and bodies are moved into those coroutines, so they own their data while a request
 * is pending.
 */
#include "features/branches/branches_admin_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/api/url_encoding.h"
#include "core/state/state_scope.h"
#include "features/branches/item_list.h"

BranchesAdminRepository::BranchesAdminRepository(StateScope &scope)
    : BranchesAdminRepository(scope.read<ApiClient>()) {}

namespace {

QString branchPath(const QString &id) {
  return QStringLiteral("/branches/") + pathSegment(id);
}

QCoro::Task<QList<BranchDetails>> fetchBranchDetails(ApiClient &api) {
  co_return readItems<BranchDetails>(
      co_await api.get(QStringLiteral("/branches"), {}, AnswerShape::object));
}

QCoro::Task<BranchDetails> postBranch(ApiClient &api, Json body) {
  co_return BranchDetails::fromJson(
      co_await api.post(QStringLiteral("/branches"), std::move(body)));
}

QCoro::Task<BranchDetails> patchBranch(ApiClient &api, QString id, Json body) {
  co_return BranchDetails::fromJson(co_await api.patch(branchPath(id), std::move(body)));
}

// The answer to a deletion is not read; completing without an error is the whole result.
QCoro::Task<> removeBranch(ApiClient &api, QString id) {
  co_await api.del(branchPath(id));
}

}  // namespace

QCoro::Task<Result<QList<BranchDetails>>> BranchesAdminRepository::listBranches() {
  co_return co_await runGuarded(fetchBranchDetails(m_api));
}

// Sends no is_active, so the state of a new branch is left to the server.
QCoro::Task<Result<BranchDetails>> BranchesAdminRepository::createBranch(QString slug, QString name,
                                                                         QString address) {
  Json body = Json::object();
  body["slug"] = slug.toStdString();
  body["name"] = name.toStdString();
  body["address"] = address.toStdString();
  co_return co_await runGuarded(postBranch(m_api, std::move(body)));
}

// The slug is not part of an update. Name, address and flag go together each time, so the caller
// passes the current value of whatever stays the same.
QCoro::Task<Result<BranchDetails>> BranchesAdminRepository::updateBranch(QString id, QString name,
                                                                         QString address,
                                                                         bool isActive) {
  Json body = Json::object();
  body["name"] = name.toStdString();
  body["address"] = address.toStdString();
  body["is_active"] = isActive;
  co_return co_await runGuarded(patchBranch(m_api, std::move(id), std::move(body)));
}

QCoro::Task<Result<std::monostate>> BranchesAdminRepository::deleteBranch(QString id) {
  co_return co_await runGuarded(removeBranch(m_api, std::move(id)));
}
