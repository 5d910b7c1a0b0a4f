#include "sign_in_throttle.h"

namespace {
// Beyond this many keys the expired ones are dropped, then those not refused: a flood of
// made-up accounts cannot grow the table without bound.
constexpr qsizetype kMaxKeys = 10000;
}  // namespace

bool SignInThrottle::expired(const Record &record, Clock::time_point now) const {
  return now - record.since >= m_limits.window;
}

std::optional<qint64> SignInThrottle::retryAfter(const QString &key) const {
  auto it = m_records.constFind(key);
  if (it == m_records.constEnd() || it->failures < m_limits.maxFailures) return std::nullopt;
  const auto now = Clock::now();
  if (expired(*it, now)) return std::nullopt;
  const auto left = it->since + m_limits.window - now;
  // Rounded up, so an answer never invites a retry that would still be refused.
  return std::max<qint64>(1, std::chrono::ceil<std::chrono::seconds>(left).count());
}

void SignInThrottle::failed(const QString &key) {
  const auto now = Clock::now();
  if (m_records.size() >= kMaxKeys && !m_records.contains(key)) prune(now);
  Record &record = m_records[key];
  if (record.failures == 0 || expired(record, now)) record = {0, now};
  ++record.failures;
}

void SignInThrottle::prune(Clock::time_point now) {
  m_records.removeIf([&](const auto &entry) { return expired(entry.value(), now); });
  if (m_records.size() < kMaxKeys) return;
  m_records.removeIf(
      [&](const auto &entry) { return entry.value().failures < m_limits.maxFailures; });
}
