#pragma once

#include <QDateTime>

// Whole minutes from `since` to `now`; a start ahead of the clock (skew) counts as 0.
inline qint64 elapsedMinutes(const QDateTime &since, const QDateTime &now) {
  return std::max<qint64>(0, since.secsTo(now) / 60);
}
