#pragma once

#include "models/date_time.h"

#include <QDateTime>

#include <functional>

// deletionClockProvider: the local time the company deletion form announces its date from.
struct DeletionClock {
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// Thirty calendar days after `now`, at its hour and minute: across a daylight-saving change
// the hour stays.
DateTime deletionDueDate(const QDateTime &now);
