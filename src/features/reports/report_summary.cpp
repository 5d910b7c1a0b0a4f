/*
 * Turns the JSON of a period's report into a ReportSummary. The period and the day rows are read
 * here, while the figures come from DailyReport, which reads the same JSON.
 */
#include "features/reports/report_summary.h"

#include "models/json_reader.h"
#include "models/report_date.h"

#include <algorithm>

namespace {

// Gives nothing when there is no date to be had, and the caller decides what that means: readDays
// drops the row, parseReportSummary takes the requested day.
std::optional<QDate> dayOf(const Json *value) {
  const std::optional<DateTime> day = parseReportDate(value);
  if (!day) return std::nullopt;
  return day->toQDateTime().date();
}

QList<DailyRevenuePoint> readDays(const JsonReader &read) {
  QList<DailyRevenuePoint> days;
  const Json *rows = read.array("days");
  if (!rows) return days;
  if (!rows->is_array()) read.fail("days", "must be a list");
  days.reserve(qsizetype(rows->size()));
  for (const Json &row : *rows) {
    if (!row.is_object()) read.fail("days", "must hold only objects");
    const JsonReader readRow(row, "DailyRevenuePoint");
    // Checked even though it is not kept: a wrong type means a wrong answer.
    readRow.optionalInteger("closed_bills");
    const qint64 revenue = readRow.integer("revenue", 0);
    if (const std::optional<QDate> date = dayOf(readRow.find("date")))
      days.append({*date, revenue});
  }
  // Rows of the same day are not merged; being a stable sort, it leaves them in the order they
  // came.
  std::stable_sort(
      days.begin(), days.end(),
      [](const DailyRevenuePoint &a, const DailyRevenuePoint &b) { return a.date < b.date; });
  return days;
}

}  // namespace

ReportSummary parseReportSummary(const Json &json, const QDate &from, const QDate &to) {
  const JsonReader read(json, "ReportSummary");
  QList<DailyRevenuePoint> days = readDays(read);
  return ReportSummary(dayOf(read.find("from")).value_or(from), dayOf(read.find("to")).value_or(to),
                       DailyReport::fromJson(json), std::move(days));
}
