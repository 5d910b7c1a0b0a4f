/*
 * Serves a branch's bills that are no longer open, read straight from the tenant's sessions in
 * memory. The request passes the access checks first, then its limit and time bounds are parsed,
 * and only then are the sessions filtered, sorted and cut to the limit. Nothing is stored between
 * requests: a caller pages on by sending a closing time as "before".
 */
#include "history_module.h"

#include "table_service_json.h"

#include <QRegularExpression>

#include <algorithm>

namespace {
constexpr int kHistoryDefaultLimit = 30;
constexpr int kHistoryMaxLimit = 100;
}  // namespace

void HistoryModule::addRoutes(RouteTable &routes) {
  routes.add("GET", QStringLiteral("/branches/{id}/sessions"), RouteTable::Access::SignedIn,
             [this](const RouteContext &c) { return list(c); });
}

// The pattern checks only the shape and splits off the fraction and the zone; Qt then rejects
// impossible values such as month 13.
std::optional<QDateTime> HistoryModule::parseInstant(const QString &text) {
  static const QRegularExpression pattern(QStringLiteral(
      R"(^(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})(?:\.(\d{1,6}))?(Z|[+-]\d{2}:\d{2})$)"));
  const QRegularExpressionMatch match = pattern.match(text);
  // Padding before cutting gives exactly three digits: "5" becomes "500", "123456" becomes "123"
  // and a missing fraction "000".
  if (!match.hasMatch()) return std::nullopt;
  // Milliseconds are what the store keeps; finer digits are dropped.
  const QString millis = (match.captured(2) + QStringLiteral("000")).left(3);
  const QDateTime parsed = QDateTime::fromString(
      match.captured(1) + QLatin1Char('.') + millis + match.captured(3), Qt::ISODateWithMs);
  if (!parsed.isValid()) return std::nullopt;
  // An offset is folded in here: 10:00:00.5+02:00 becomes 08:00:00.500 UTC.
  return parsed.toUTC();
}

HttpReply HistoryModule::list(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  const QString branchId = context.request.params.value(QStringLiteral("id"));
  if (auto refusal = TableServiceAccess::requireBranch(caller, branchId)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("history")}))
    return *refusal;

  const QUrlQuery &query = context.request.query;
  int limit = kHistoryDefaultLimit;
  if (query.hasQueryItem(QStringLiteral("limit"))) {
    bool ok = false;
    limit = query.queryItemValue(QStringLiteral("limit")).toInt(&ok);
    // Text that is no number is refused like 0 or 101, not replaced by the default of 30.
    if (!ok || limit < 1 || limit > kHistoryMaxLimit)
      return TableServiceAccess::invalid(QStringLiteral("invalid_limit"),
                                         QStringLiteral("The limit is a whole number 1 to 100."),
                                         {{"max", kHistoryMaxLimit}});
  }
  // Shares its index with names, and the structured binding below relies on the same order.
  std::optional<QDateTime> bounds[3];
  const char *names[3] = {"from", "to", "before"};
  for (int i = 0; i < 3; ++i) {
    const QString key = QString::fromLatin1(names[i]);
    if (!query.hasQueryItem(key)) continue;
    // Full decoding turns an escaped %2B back into the plus sign that the pattern expects in an
    // offset.
    bounds[i] = parseInstant(query.queryItemValue(key, QUrl::FullyDecoded));
    if (!bounds[i])
      return TableServiceAccess::invalid(QStringLiteral("invalid_date"),
                                         QStringLiteral("Dates are ISO-8601 instants with a zone."),
                                         {{"field", names[i]}});
  }
  const auto &[from, to, before] = bounds;

  std::vector<const TableSession *> found;
  for (const TableSession &session : caller.data->sessions) {
    if (session.branchId != branchId || session.status == QLatin1String("open")) continue;
    // A bill closed before closing times were kept has none: it sorts as the oldest and
    // lies outside every range and cursor.
    if (!session.closedAt.isValid() && (from || to || before)) continue;
    // The range includes "from" but not "to", so a bill closed exactly at the border of two
    // adjoining ranges appears in just one.
    if (from && session.closedAt < *from) continue;
    if (to && session.closedAt >= *to) continue;
    // Strictly earlier, so sending the last item's closing time does not return that item again.
    if (before && session.closedAt >= *before) continue;
    found.push_back(&session);
  }
  // Bills with a closing time go ahead of those without; equal times keep the order of the session
  // list.
  std::stable_sort(found.begin(), found.end(), [](const TableSession *a, const TableSession *b) {
    if (a->closedAt.isValid() != b->closedAt.isValid()) return a->closedAt.isValid();
    return a->closedAt > b->closedAt;
  });
  // Cut only after sorting, so that the newest bills are the ones kept.
  if (found.size() > std::size_t(limit)) found.resize(std::size_t(limit));

  Json items = Json::array();
  for (const TableSession *session : found) {
    Json item = table_service_json::bill(*session);
    item["opened_by"] = table_service_json::nullableText(session->openedBy);
    item["closed_by"] = table_service_json::nullableText(session->closedBy);
    items.push_back(std::move(item));
  }
  return HttpReply::json({{"items", items}});
}
