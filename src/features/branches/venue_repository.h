#pragma once

#include "core/api/result.h"
#include "models/branch.h"
#include "models/table_info.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>
#include <variant>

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
  // The texts go as given (the caller trims them); no capacity leaves the key out.
  virtual QCoro::Task<Result<TableInfo>> updateTable(QString id, QString name, QString area,
                                                     std::optional<qint64> capacity, bool isActive);
  virtual QCoro::Task<Result<std::monostate>> deleteTable(QString id);
  // The table with a new QR token; the old guest link stops working.
  virtual QCoro::Task<Result<TableInfo>> rotateTableQr(QString id);
  // The branch's tables in the order of `ids`, which must name each of them once.
  virtual QCoro::Task<Result<std::monostate>> reorderTables(QString branchId, QStringList ids);

 private:
  ApiClient &m_api;
};
