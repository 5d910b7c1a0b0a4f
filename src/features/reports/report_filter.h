#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The period choices of the reports, in the order the chips show them.
enum class ReportPreset { today, yesterday, last7, last30, custom };

// A span of calendar days, both ends included.
struct ReportDayRange {
  QDate start;
  QDate end;
  friend bool operator==(const ReportDayRange &, const ReportDayRange &) = default;
};

// What the reports show: a period and the branch scope. A custom range is kept when another
// preset is chosen and is only used while the preset is custom.
class ReportFilter {
 public:
  ReportFilter() = default;
  ReportFilter(ReportPreset preset, std::optional<ReportDayRange> customRange, bool allBranches)
      : m_preset(preset), m_customRange(customRange), m_allBranches(allBranches) {}

  ReportPreset preset() const { return m_preset; }
  const std::optional<ReportDayRange> &customRange() const { return m_customRange; }
  bool allBranches() const { return m_allBranches; }

  ReportFilter withPreset(ReportPreset preset) const {
    return {preset, m_customRange, m_allBranches};
  }
  ReportFilter withCustomRange(ReportDayRange range) const {
    return {ReportPreset::custom, range, m_allBranches};
  }
  ReportFilter withAllBranches(bool allBranches) const {
    return {m_preset, m_customRange, allBranches};
  }

  friend bool operator==(const ReportFilter &, const ReportFilter &) = default;

 private:
  ReportPreset m_preset = ReportPreset::today;
  std::optional<ReportDayRange> m_customRange;
  bool m_allBranches = false;
};

enum class ReportRangeError { future, tooLong };

// The longest custom range, in days.
inline constexpr qint64 kReportMaxRangeDays = 366;

// The query value of a preset ("today", "last_7_days"...); none for custom.
std::optional<QString> reportPresetQuery(ReportPreset preset);
// The days the filter stands for at `now`; a custom preset without a range is today.
ReportDayRange reportRange(const ReportFilter &filter, const QDateTime &now);
// The number of days the range spans, both ends counted.
qint64 rangeDays(const ReportDayRange &range);
// Why a custom range cannot be asked for, or none.
std::optional<ReportRangeError> checkCustomRange(const ReportDayRange &range, const QDateTime &now);
// "2025-03-07": a day in a query, the year padded to four digits.
QString reportDateParam(const QDate &day);
// The first day a custom range may start on: the same day three years back, a day the month
// lacks rolling on (29 February becomes 1 March).
QDate reportEarliestDay(const QDate &today);
