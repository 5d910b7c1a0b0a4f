/*
 * Turns the chosen period into what a request needs: a query word for a preset, and a first and
 * last day worked out from a given moment. The current time is always passed in, so the results
 * depend on the arguments alone. Ranges include both ends, and the day arithmetic follows from
 * that.
 */
#include "features/reports/report_filter.h"

std::optional<QString> reportPresetQuery(ReportPreset preset) {
  switch (preset) {
    case ReportPreset::today:
      return QStringLiteral("today");
    case ReportPreset::yesterday:
      return QStringLiteral("yesterday");
    case ReportPreset::last7:
      return QStringLiteral("last_7_days");
    case ReportPreset::last30:
      return QStringLiteral("last_30_days");
    case ReportPreset::custom:
      break;
  }
  return std::nullopt;
}

ReportDayRange reportRange(const ReportFilter &filter, const QDateTime &now) {
  // QDate counts calendar days, so a day of 23 or 25 hours is still one day.
  const QDate today = now.date();
  switch (filter.preset()) {
    case ReportPreset::today:
      return {today, today};
    case ReportPreset::yesterday:
      return {today.addDays(-1), today.addDays(-1)};
    case ReportPreset::last7:
      // Today is one of the seven, so only six days are taken off: on 10 March the range is 4 to
      // 10 March.
      return {today.addDays(-6), today};
    case ReportPreset::last30:
      return {today.addDays(-29), today};
    case ReportPreset::custom:
      break;
  }
  if (filter.customRange()) return *filter.customRange();
  return {today, today};
}

qint64 rangeDays(const ReportDayRange &range) {
  // daysTo() counts steps, not days: 1 to 7 March is 6 steps and 7 days, and a single day gives 1.
  return range.start.daysTo(range.end) + 1;
}

std::optional<ReportRangeError> checkCustomRange(const ReportDayRange &range,
                                                 const QDateTime &now) {
  if (range.end > now.date()) return ReportRangeError::future;
  // The limit itself is allowed: 1 January to 31 December of a leap year is 366 days and passes.
  if (rangeDays(range) > kReportMaxRangeDays) return ReportRangeError::tooLong;
  return std::nullopt;
}

QString reportDateParam(const QDate &day) {
  return QStringLiteral("%1-%2-%3")
      .arg(day.year(), 4, 10, QLatin1Char('0'))
      .arg(day.month(), 2, 10, QLatin1Char('0'))
      .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QDate reportEarliestDay(const QDate &today) {
  const QDate first(today.year() - 3, today.month(), 1);
  // Counting on from the first of the month avoids an invalid date: 29 February 2028 gives 1
  // February 2025 plus 28 days, which is 1 March 2025.
  return first.addDays(today.day() - 1);
}
