/*
 * Declares the branch requests as virtual coroutines that return a Result, so a subclass can
 * answer in place of the server.
 */
#pragma once

#include "core/api/result.h"
#include "features/branches/branch_details.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <variant>

class ApiClient;
class StateScope;

// branchesAdminRepositoryProvider: the owner's requests on the company's branches.
class BranchesAdminRepository {
 public:
  explicit BranchesAdminRepository(StateScope &scope);
  explicit BranchesAdminRepository(ApiClient &api) : m_api(api) {}
  virtual ~BranchesAdminRepository() = default;

  virtual QCoro::Task<Result<QList<BranchDetails>>> listBranches();
  // An empty address goes as "".
  virtual QCoro::Task<Result<BranchDetails>> createBranch(QString slug, QString name,
                                                          QString address);
  // Writes all three fields at once; the slug cannot be changed here.
  virtual QCoro::Task<Result<BranchDetails>> updateBranch(QString id, QString name, QString address,
                                                          bool isActive);
  // Success carries no data, hence std::monostate.
  virtual QCoro::Task<Result<std::monostate>> deleteBranch(QString id);

 private:
  // Not owned: it must outlive the repository and its pending requests.
  ApiClient &m_api;
};
