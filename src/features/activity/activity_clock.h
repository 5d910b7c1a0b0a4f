#pragma once

#include <QDateTime>

#include <functional>

// activityClockProvider: where the activity log takes its "now" (today, yesterday). Tests put
// a fixed clock in place.
class ActivityClock {
 public:
  using Now = std::function<QDateTime()>;

  ActivityClock() : m_now([] { return QDateTime::currentDateTime(); }) {}
  explicit ActivityClock(Now now) : m_now(std::move(now)) {}

  QDateTime now() const { return m_now(); }

 private:
  Now m_now;
};
