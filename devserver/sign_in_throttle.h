#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

// How many failed sign-ins a key may have within the window.
struct SignInLimits {
  int maxFailures = 5;
  std::chrono::seconds window = std::chrono::minutes(15);
};

// Failed sign-ins counted per key (account and address): once a key has failed `maxFailures`
// times within `window` of its first failure, it is refused until that window has passed.
// Only failures count, so a user who signs in correctly is never slowed down.
class SignInThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  using Limits = SignInLimits;

  explicit SignInThrottle(Limits limits = {}) : m_limits(limits) {}
  void setLimits(Limits limits) { m_limits = limits; }

  // Whole seconds until the key is taken again; none while it is taken.
  std::optional<qint64> retryAfter(const QString &key) const;
  void failed(const QString &key);
  void succeeded(const QString &key) { m_records.remove(key); }
  void clear() { m_records.clear(); }

 private:
  struct Record {
    int failures = 0;
    Clock::time_point since;
  };
  bool expired(const Record &record, Clock::time_point now) const;
  void prune(Clock::time_point now);

  Limits m_limits;
  QHash<QString, Record> m_records;
};
