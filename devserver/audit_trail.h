#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <QHash>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

using Json = nlohmann::ordered_json;

// One recorded action: who did what to which object, with the object's values before and after.
struct AuditRecord {
  QString id;
  QString action;  // "table.created", "auth.login_failed"
  QString entity;
  QString entityId;
  std::optional<QString> actorId;  // none: the system acted
  QString actorRole;
  std::optional<QString> branchId;
  std::optional<Json> before;
  std::optional<Json> after;
  QString ip;
  qint64 atMicros = 0;  // microseconds since the epoch, UTC
};

// The audit trail of every tenant, newest last. Times are strictly increasing microseconds, so
// a cursor of "older than this instant" never skips nor repeats an entry, however many share a
// millisecond.
class AuditTrail {
 public:
  using MicroClock = std::function<qint64()>;
  static constexpr std::size_t kMaxPerTenant = 10'000;

  // Stamps the record with an id and a time of its own and keeps it.
  const AuditRecord &record(const QString &tenantId, AuditRecord record);
  // Keeps a record of a time in the past (the seed); records must come oldest first.
  void recordAt(const QString &tenantId, AuditRecord record, qint64 atMicros);
  using Visible = std::function<bool(const AuditRecord &)>;
  // Newest first: at most `limit` entries older than `beforeMicros`, of one actor when given,
  // among those the reader may see.
  std::vector<const AuditRecord *> page(const QString &tenantId,
                                        const std::optional<QString> &actorId,
                                        std::optional<qint64> beforeMicros, int limit,
                                        const Visible &visible = {}) const;
  void clear();
  // Tests pin the clock; the trail still keeps every time distinct.
  void setClock(MicroClock clock) { m_clock = std::move(clock); }
  // The clock's time now, microseconds since the epoch.
  qint64 now() const;

  static Json toJson(const AuditRecord &record);
  // "2026-05-01T12:30:00.123456Z"
  static QString isoMicros(qint64 micros);
  // An ISO-8601 date-time with a zone ("Z" or an offset) and up to six fraction digits.
  static std::optional<qint64> parseIso(const QString &text);

 private:
  QHash<QString, std::deque<AuditRecord>> m_byTenant;
  MicroClock m_clock;
  qint64 m_last = 0;
  qint64 m_issued = 0;
};
