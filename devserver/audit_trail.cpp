/*
 * Keeps each tenant's activity records in memory, in the order of their times, and converts those
 * times to and from ISO text. recordAt is the one way in: it stamps a record, numbers it and drops
 * the tenant's oldest when there are too many. Since every stamp is later than the one before,
 * page can walk backwards for newest first and use an instant as its cursor. Times are
 * microseconds since the epoch in UTC.
 */
#include "audit_trail.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <chrono>

namespace {
qint64 systemMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace

// A clock set in m_clock replaces the system's.
qint64 AuditTrail::now() const {
  return m_clock ? m_clock() : systemMicros();
}

const AuditRecord &AuditTrail::record(const QString &tenantId, AuditRecord record) {
  recordAt(tenantId, std::move(record), now());
  return m_byTenant[tenantId].back();
}

void AuditTrail::recordAt(const QString &tenantId, AuditRecord record, qint64 atMicros) {
  // Stamps are unique and growing across all tenants, not just within one. With m_last at 1000, a
  // record for 1000 or for 900 is stamped 1001, and one for 1500 keeps its time.
  m_last = std::max(atMicros, m_last + 1);
  record.atMicros = m_last;
  record.id = QStringLiteral("al-%1").arg(++m_issued);
  std::deque<AuditRecord> &records = m_byTenant[tenantId];
  records.push_back(std::move(record));
  // Each call adds one record, so dropping one is enough to hold the limit.
  if (records.size() > kMaxPerTenant) records.pop_front();
}

// The pointers lead into the stored records, so they must be used before the trail drops or clears
// them.
std::vector<const AuditRecord *> AuditTrail::page(const QString &tenantId,
                                                  const std::optional<QString> &actorId,
                                                  std::optional<qint64> beforeMicros, int limit,
                                                  const Visible &visible) const {
  std::vector<const AuditRecord *> found;
  const auto it = m_byTenant.constFind(tenantId);
  if (it == m_byTenant.cend()) return found;
  for (auto record = it->rbegin(); record != it->rend(); ++record) {
    if (int(found.size()) >= limit) break;
    // The cursor itself is excluded. Passing the "created_at" of a page's last item therefore
    // continues with the next older record, with no repeat, as no two share a time.
    if (beforeMicros && record->atMicros >= *beforeMicros) continue;
    // A record without an actor matches no actor filter.
    if (actorId && record->actorId != actorId) continue;
    if (visible && !visible(*record)) continue;
    found.push_back(&*record);
  }
  return found;
}

void AuditTrail::clear() {
  m_byTenant.clear();
  // Without this, seeds from earlier days would be lifted past the last stamp. m_issued runs on,
  // so ids given out before a clear aren't used again.
  m_last = 0;
}

Json AuditTrail::toJson(const AuditRecord &record) {
  auto optionalText = [](const std::optional<QString> &text) {
    return text ? Json(text->toStdString()) : Json(nullptr);
  };
  return {{"id", record.id.toStdString()},
          {"action", record.action.toStdString()},
          {"entity", record.entity.toStdString()},
          {"entity_id", record.entityId.toStdString()},
          {"actor_id", optionalText(record.actorId)},
          {"actor_role", record.actorRole.toStdString()},
          {"branch_id", optionalText(record.branchId)},
          {"before", record.before.value_or(Json(nullptr))},
          {"after", record.after.value_or(Json(nullptr))},
          {"ip", record.ip.toStdString()},
          {"created_at", isoMicros(record.atMicros).toStdString()}};
}

QString AuditTrail::isoMicros(qint64 micros) {
  // Rounds down before the epoch as well, which keeps the fraction from going negative: -1 gives
  // second -1 and fraction 999999, not second 0 and fraction -1.
  const qint64 seconds = micros >= 0 ? micros / 1'000'000 : (micros - 999'999) / 1'000'000;
  const qint64 fraction = micros - seconds * 1'000'000;
  const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
  return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
         QStringLiteral(".%1Z").arg(fraction, 6, 10, QLatin1Char('0'));
}

std::optional<qint64> AuditTrail::parseIso(const QString &text) {
  static const QRegularExpression shape(QStringLiteral(
      R"(^(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})(?:\.(\d{1,6}))?(Z|[+-]\d{2}:?\d{2})$)"));
  const QRegularExpressionMatch match = shape.match(text);
  if (!match.hasMatch()) return std::nullopt;
  QDateTime time = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  if (!time.isValid()) return std::nullopt;
  // Keeps the date and clock reading and merely declares them UTC; the offset is taken off by hand
  // below.
  time.setTimeZone(QTimeZone::utc());
  qint64 offsetSeconds = 0;
  const QString zone = match.captured(3);
  if (zone != QLatin1String("Z")) {
    QString digits = zone.mid(1);
    digits.remove(u':');
    offsetSeconds = (digits.left(2).toInt() * 60 + digits.mid(2).toInt()) * 60;
    if (zone.startsWith(u'-')) offsetSeconds = -offsetSeconds;
  }
  // Padding on the right makes the digits microseconds: ".5" becomes 500000, and no fraction
  // becomes 0. So "12:00:00.5+02:00" has an offset of 7200 seconds and yields 10:00:00.500000 UTC.
  const QString fraction = match.captured(2).leftJustified(6, QLatin1Char('0'));
  return (time.toSecsSinceEpoch() - offsetSeconds) * 1'000'000 + fraction.toLongLong();
}
