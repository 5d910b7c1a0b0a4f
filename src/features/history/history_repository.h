#pragma once

#include "core/api/result.h"
#include "core/api/url_encoding.h"
#include "features/history/history_entry.h"

#include <QHash>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class ApiClient;
class StateScope;

// Staff id → display name.
using StaffNames = QHash<QString, QString>;

// historyRepositoryProvider: the closed bills of a branch and the names of the staff.
class HistoryRepository {
 public:
  explicit HistoryRepository(StateScope &scope);
  explicit HistoryRepository(ApiClient &api) : m_api(api) {}

  // At most `limit` bills closed in [from, to) and before the cursor, newest closing first.
  QCoro::Task<Result<QList<HistoryEntry>>> fetchClosedSessions(QString branchId,
                                                               std::optional<DateTime> before,
                                                               int limit,
                                                               std::optional<DateTime> from,
                                                               std::optional<DateTime> to);
  QCoro::Task<Result<StaffNames>> fetchStaffNames();

  // The query of a page, in the order the server is sent.
  static QueryParams pageQuery(const std::optional<DateTime> &before, int limit,
                               const std::optional<DateTime> &from,
                               const std::optional<DateTime> &to);
  // UTC with milliseconds and "Z"; three digits more when the instant carries microseconds.
  static QString wireInstant(const DateTime &at);

 private:
  ApiClient &m_api;
};
