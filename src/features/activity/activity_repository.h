#pragma once

#include "core/api/result.h"
#include "features/activity/audit_entry.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class ApiClient;
class StateScope;

// The activity log's one request.
class ActivityRepository {
 public:
  static constexpr int kPageSize = 50;

  explicit ActivityRepository(StateScope &scope);
  explicit ActivityRepository(ApiClient &api) : m_api(api) {}

  // Entries newest first, older than `before` when given, of one person when given.
  QCoro::Task<Result<QList<AuditEntry>>> fetchAuditLogs(std::optional<QString> actorId,
                                                        std::optional<DateTime> before,
                                                        int limit = kPageSize);

  // The cursor as the server compares it: UTC with milliseconds, and the microseconds when
  // the instant has them, so entries of one millisecond are neither skipped nor repeated.
  static QString cursorText(const DateTime &before);

 private:
  ApiClient &m_api;
};
