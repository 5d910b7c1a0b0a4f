/*
 * Turns the chosen period into local midnights, counted from the local date of `now`, with the end
 * always the midnight after the last day included.
 */
#include "features/history/history_filter.h"

namespace {
// The shifted day number may leave the month, as 1 - 6 = -5 does; DateTime::local is relied on to
// carry it over.
DateTime localDayShifted(QDate day, int shift) {
  return DateTime::local(day.year(), day.month(), day.day() + shift);
}
}  // namespace

HistoryRange historyRange(const HistoryFilter &filter, const QDateTime &now) {
  const QDate today = now.toLocalTime().date();
  switch (filter.period) {
    case HistoryPeriod::all:
      return {};
    case HistoryPeriod::today:
      return {localDayShifted(today, 0), localDayShifted(today, 1)};
    case HistoryPeriod::yesterday:
      return {localDayShifted(today, -1), localDayShifted(today, 0)};
    case HistoryPeriod::last7:
      // Today is one of the seven days: from -6 to 1 spans seven.
      return {localDayShifted(today, -6), localDayShifted(today, 1)};
    case HistoryPeriod::last30:
      return {localDayShifted(today, -29), localDayShifted(today, 1)};
    case HistoryPeriod::custom:
      if (!filter.from) return {};
      return {localDayShifted(*filter.from, 0),
              localDayShifted(filter.to.value_or(*filter.from), 1)};
  }
  return {};
}
