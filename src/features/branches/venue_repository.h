#pragma once

#include "core/api/result.h"
#include "models/branch.h"
#include "models/table_info.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class ApiClient;
class StateScope;

// venueRepositoryProvider: the branches and tables of the company.
class VenueRepository {
 public:
  explicit VenueRepository(StateScope &scope);
  explicit VenueRepository(ApiClient &api) : m_api(api) {}
  virtual ~VenueRepository() = default;

  virtual QCoro::Task<Result<QList<Branch>>> listBranches();
  virtual QCoro::Task<Result<QList<TableInfo>>> listTables(QString branchId);
  virtual QCoro::Task<Result<TableInfo>> createTable(QString branchId, QString name,
                                                     std::optional<QString> area,
                                                     std::optional<qint64> capacity,
                                                     std::optional<bool> isActive);

 private:
  ApiClient &m_api;
};
