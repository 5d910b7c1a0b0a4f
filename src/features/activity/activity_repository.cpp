/*
 * Requests one page of audit entries and turns the answer into a Result. The query carries the
 * limit and, when given, the person and the time cursor; runGuarded() wraps both the request and
 * the reading of its items.
 */
#include "features/activity/activity_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/api/url_encoding.h"
#include "core/state/state_scope.h"
#include "models/json_reader.h"

#include <QTimeZone>

namespace {
QCoro::Task<QList<AuditEntry>> readAuditEntries(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  co_return JsonReader(answer, "AuditLogs").recordList<AuditEntry>("items");
}

// Built outside the coroutine: GCC 12 miscompiles braced literals inside them.
QueryParams auditQuery(const std::optional<QString> &actorId, const std::optional<DateTime> &before,
                       int limit) {
  QueryParams query{{QStringLiteral("limit"), QString::number(limit)}};
  if (actorId) query.append({QStringLiteral("actor_id"), *actorId});
  if (before) query.append({QStringLiteral("before"), ActivityRepository::cursorText(*before)});
  return query;
}
}  // namespace

ActivityRepository::ActivityRepository(StateScope &scope) : m_api(scope.read<ApiClient>()) {}

QString ActivityRepository::cursorText(const DateTime &before) {
  const qint64 micros = before.microsecondsSinceEpoch();
  qint64 seconds = micros / 1'000'000;
  qint64 fraction = micros % 1'000'000;
  // Division rounds toward zero, so a time before 1970 leaves a negative remainder. For -1
  // microsecond, seconds 0 and fraction -1 become -1 and 999999, giving 23:59:59.999999 on the day
  // before.
  if (fraction < 0) {
    fraction += 1'000'000;
    --seconds;
  }
  const QString whole = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())
                            .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  // Zero padding keeps the place value: 5000 microseconds give "005", while 5001 give "005001".
  const QString digits = fraction % 1000 == 0
                             ? QStringLiteral("%1").arg(fraction / 1000, 3, 10, QLatin1Char('0'))
                             : QStringLiteral("%1").arg(fraction, 6, 10, QLatin1Char('0'));
  return whole + u'.' + digits + u'Z';
}

QCoro::Task<Result<QList<AuditEntry>>> ActivityRepository::fetchAuditLogs(
    std::optional<QString> actorId, std::optional<DateTime> before, int limit) {
  co_return co_await runGuarded(readAuditEntries(m_api.get(
      QStringLiteral("/audit-logs"), auditQuery(actorId, before, limit), AnswerShape::object)));
}
