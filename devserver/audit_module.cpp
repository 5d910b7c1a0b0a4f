/*
 * Fills the audit trail from each tenant's seed data and serves it page by page. On reset the
 * seeded entries are turned into absolute times, sorted and recorded oldest first, because the
 * trail only accepts growing times. A request passes the access checks, has its query values
 * parsed, and then lets the trail pick the records, with a filter for the branches the caller
 * reaches. Both paths share the trail held by m_access, and the tenants must be in their store
 * before a reset.
 */
#include "audit_module.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace {
// A missing key and a value of another type both give none, so a malformed seed field is treated
// as absent.
std::optional<QString> seedText(const Json &entry, const char *key) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

std::optional<Json> seedObject(const Json &entry, const char *key) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_object()) return std::nullopt;
  return *it;
}

// A seeded entry lies "days_ago" local days back at the local time "at" ("18:20"), so the demo
// always shows today, yesterday and older days.
qint64 seedInstant(const Json &entry) {
  // An entry without "days_ago" counts as today, and a missing or unreadable "at" becomes noon.
  const int daysAgo = entry.value("days_ago", 0);
  const QTime at = QTime::fromString(QString::fromStdString(entry.value("at", "12:00")),
                                     QStringLiteral("HH:mm"));
  const QDateTime local(QDate::currentDate().addDays(-daysAgo), at.isValid() ? at : QTime(12, 0));
  // Milliseconds to microseconds, the unit of the trail.
  return local.toMSecsSinceEpoch() * 1000;
}
}  // namespace

void AuditModule::addRoutes(RouteTable &routes) {
  routes.add("GET", QStringLiteral("/audit-logs"), RouteTable::Access::SignedIn,
             [this](const RouteContext &c) { return list(c); });
}

void AuditModule::reset() {
  AuditTrail &trail = m_access.audit();
  trail.clear();
  for (Tenant &tenant : m_tenants.tenants()) {
    const auto seeded = tenant.seed.find("audit_logs");
    if (seeded == tenant.seed.end() || !seeded->is_array()) continue;
    // An entry of later today is kept at the present: times only grow, so one in the future
    // would stamp every new entry with that future time.
    const qint64 now = trail.now();
    std::vector<std::pair<qint64, const Json *>> entries;
    for (const Json &entry : *seeded)
      if (entry.is_object()) entries.emplace_back(std::min(seedInstant(entry), now), &entry);
    // The trail stamps an entry that is not later than the last one a microsecond after it, so an
    // unsorted old entry would lose its own time. The sort is stable: two entries both held at the
    // present keep their seed order and end up one microsecond apart.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[at, entry] : entries) {
      AuditRecord record;
      record.action = seedText(*entry, "action").value_or(QString());
      // The part before the first dot: "table.moved" gives "table". An action without a dot is its
      // own entity.
      record.entity = record.action.section(u'.', 0, 0);
      record.entityId = seedText(*entry, "entity_id").value_or(QString());
      record.actorId = seedText(*entry, "actor_id");
      // The role is the one the actor has in the store now. An actor unknown to the tenant keeps
      // its id, but the role stays at its default.
      if (record.actorId)
        if (const User *actor = m_tenants.user(tenant.id, *record.actorId))
          record.actorRole = actor->role;
      record.branchId = seedText(*entry, "branch_id");
      record.before = seedObject(*entry, "before");
      record.after = seedObject(*entry, "after");
      record.ip = seedText(*entry, "ip").value_or(QString());
      trail.recordAt(tenant.id, std::move(record), at);
    }
  }
}

HttpReply AuditModule::list(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("audit")}))
    return *refusal;
  const QUrlQuery &query = context.request.query;
  // A limit out of range is refused, not clamped: 0, 201 and "ten" all get invalid_limit, while an
  // absent one means 50.
  int limit = kDefaultLimit;
  if (query.hasQueryItem(QStringLiteral("limit"))) {
    bool ok = false;
    limit = query.queryItemValue(QStringLiteral("limit")).toInt(&ok);
    if (!ok || limit < 1 || limit > kMaxLimit)
      return TableServiceAccess::invalid(
          QStringLiteral("invalid_limit"),
          QStringLiteral("The limit is a whole number of 1 to %1.").arg(kMaxLimit));
  }
  std::optional<qint64> before;
  if (query.hasQueryItem(QStringLiteral("before"))) {
    // Full decoding turns "%2B" back into the plus sign of a zone offset, which the parser needs
    // to see.
    before =
        AuditTrail::parseIso(query.queryItemValue(QStringLiteral("before"), QUrl::FullyDecoded));
    if (!before)
      return TableServiceAccess::invalid(QStringLiteral("invalid_before"),
                                         QStringLiteral("The cursor is an ISO-8601 instant."));
  }
  std::optional<QString> actorId;
  if (query.hasQueryItem(QStringLiteral("actor_id")))
    actorId = query.queryItemValue(QStringLiteral("actor_id"), QUrl::FullyDecoded);
  Json items = Json::array();
  // A member of some branches reads what happened there and in the company as a whole.
  const auto visible = [&](const AuditRecord &record) {
    return !record.branchId || caller.reaches(*record.branchId);
  };
  // The filter runs inside the walk, before a record counts towards the limit, so records of other
  // branches don't shorten the page.
  for (const AuditRecord *record :
       m_access.audit().page(caller.tenant->id, actorId, before, limit, visible))
    items.push_back(AuditTrail::toJson(*record));
  return HttpReply::json({{"items", items}});
}
