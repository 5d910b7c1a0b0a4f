/*
 * Fetches closed bills and staff names through ApiClient. Each fetch hands the running request to
 * a reader coroutine that turns the JSON into typed data, and runGuarded() makes a Result of it
 * for the caller.
 */
#include "features/history/history_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/state/state_scope.h"
#include "models/json_reader.h"

namespace {

// The request is taken by value so that the coroutine frame owns it until the answer is there.
QCoro::Task<QList<HistoryEntry>> readHistoryPage(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  co_return JsonReader(answer, "HistoryPage").recordList<HistoryEntry>("items");
}

QCoro::Task<StaffNames> readStaffNames(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  const JsonReader page(answer, "StaffPage");
  StaffNames names;
  // Without a list of items the map stays empty; an id that occurs twice keeps the later name.
  if (const Json *items = page.array("items")) {
    for (const Json &item : *items) {
      const JsonReader member(item, "StaffName");
      names.insert(member.text("id"), member.text("name", QString()));
    }
  }
  co_return names;
}

}  // namespace

HistoryRepository::HistoryRepository(StateScope &scope) : m_api(scope.read<ApiClient>()) {}

QString HistoryRepository::wireInstant(const DateTime &at) {
  const qint64 micros = at.microsecondsSinceEpoch();
  // The second modulo keeps the remainder positive for instants before 1970: -1 gives 999, and
  // 1,234,567 gives 567.
  const qint64 below = ((micros % 1000) + 1000) % 1000;
  QString text = at.toUtc().toQDateTime().toUTC().toString(Qt::ISODateWithMs);
  // The digits go in front of the final "Z" and are padded to three: .123Z with 45 microseconds
  // becomes .123045Z, where unpadded digits would read as .12345.
  if (below != 0) text.insert(text.size() - 1, QStringLiteral("%1").arg(below, 3, 10, QChar(u'0')));
  return text;
}

QueryParams HistoryRepository::pageQuery(const std::optional<DateTime> &before, int limit,
                                         const std::optional<DateTime> &from,
                                         const std::optional<DateTime> &to) {
  QueryParams query{{QStringLiteral("limit"), QString::number(limit)}};
  if (from) query.append({QStringLiteral("from"), wireInstant(*from)});
  if (to) query.append({QStringLiteral("to"), wireInstant(*to)});
  if (before) query.append({QStringLiteral("before"), wireInstant(*before)});
  return query;
}

QCoro::Task<Result<QList<HistoryEntry>>> HistoryRepository::fetchClosedSessions(
    QString branchId, std::optional<DateTime> before, int limit, std::optional<DateTime> from,
    std::optional<DateTime> to) {
  const QueryParams query = pageQuery(before, limit, from, to);
  co_return co_await runGuarded(readHistoryPage(
      m_api.get(QString::fromLatin1("/branches/%1/sessions").arg(pathSegment(branchId)), query,
                AnswerShape::object)));
}

QCoro::Task<Result<StaffNames>> HistoryRepository::fetchStaffNames() {
  co_return co_await runGuarded(
      readStaffNames(m_api.get(QStringLiteral("/staff"), {}, AnswerShape::object)));
}
