/*
 * Pins down the calendar arithmetic of a report filter and the reading of a report answer, with
 * neither a server nor the system clock. Filters and ranges run through tables of cases against
 * one constant moment, so the results do not depend on the day of the run. The parsing tests feed
 * small JSON bodies together with a requested range and compare the summary that comes back.
 */
#include "features/reports/report_filter.h"
#include "features/reports/report_summary.h"
#include "printers.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kReportNow(QDate(2024, 3, 10), QTime(15, 30));

TEST(ReportFilterTest, PresetsStandForCalendarDays) {
  const QDate today = kReportNow.date();
  const ReportDayRange march{QDate(2024, 3, 1), QDate(2024, 3, 4)};
  // The last seven days include today: 10 March minus 6 is 4 March. The last thirty go back 29
  // days: 9 reach 1 March and 20 more reach 10 February. Custom with no range kept falls back to
  // today.
  const struct {
    ReportFilter filter;
    ReportDayRange range;
  } cases[] = {
      {ReportFilter(), {today, today}},
      {ReportFilter().withPreset(ReportPreset::yesterday), {QDate(2024, 3, 9), QDate(2024, 3, 9)}},
      {ReportFilter().withPreset(ReportPreset::last7), {QDate(2024, 3, 4), today}},
      // Back across the leap day.
      {ReportFilter().withPreset(ReportPreset::last30), {QDate(2024, 2, 10), today}},
      {ReportFilter().withPreset(ReportPreset::custom), {today, today}},
      {ReportFilter().withCustomRange(march), march},
      // A kept range does not matter until custom is chosen again.
      {ReportFilter().withCustomRange(march).withPreset(ReportPreset::today), {today, today}},
      {ReportFilter()
           .withCustomRange(march)
           .withPreset(ReportPreset::today)
           .withPreset(ReportPreset::custom),
       march},
  };
  for (const auto &c : cases) {
    const ReportDayRange range = reportRange(c.filter, kReportNow);
    EXPECT_EQ(range.start, c.range.start) << int(c.filter.preset());
    EXPECT_EQ(range.end, c.range.end) << int(c.filter.preset());
  }
  EXPECT_EQ(reportPresetQuery(ReportPreset::last7), QStringLiteral("last_7_days"));
  // Custom has no preset name to send; its days travel as from and to instead.
  EXPECT_EQ(reportPresetQuery(ReportPreset::custom), std::nullopt);
}

TEST(ReportFilterTest, CustomRangeAllowsAtMost366PastDays) {
  // Both ends count, so a range ending one day after the longest allowed one has 367 days and
  // fails. The last case is too long and also ends after today; it must report the future error,
  // which fixes the order of the two checks.
  const struct {
    ReportDayRange range;
    std::optional<ReportRangeError> error;
  } cases[] = {
      {{QDate(2020, 1, 1), QDate(2020, 12, 31)}, std::nullopt},  // a leap year: 366 days
      {{QDate(2022, 1, 1), QDate(2023, 1, 1)}, std::nullopt},    // 365 + 1
      {{QDate(2022, 1, 1), QDate(2023, 1, 2)}, ReportRangeError::tooLong},
      {{QDate(2024, 3, 10), QDate(2024, 3, 10)}, std::nullopt},
      {{QDate(2024, 3, 11), QDate(2024, 3, 11)}, ReportRangeError::future},
      {{QDate(2022, 1, 1), QDate(2024, 3, 11)}, ReportRangeError::future},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(checkCustomRange(c.range, kReportNow), c.error)
        << c.range.start.toString(Qt::ISODate).toStdString() << " to "
        << c.range.end.toString(Qt::ISODate).toStdString();
  }
  EXPECT_EQ(rangeDays({QDate(2020, 1, 1), QDate(2020, 12, 31)}), 366);
}

TEST(ReportFilterTest, QueryDaysAndTheEarliestDay) {
  EXPECT_EQ(reportDateParam(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));
  EXPECT_EQ(reportDateParam(QDate(987, 11, 23)), QStringLiteral("0987-11-23"));
  // 2025 has no 29 February, so the limit moves on to 1 March, not back to the 28th as
  // QDate::addYears would.
  EXPECT_EQ(reportEarliestDay(QDate(2028, 2, 29)), QDate(2025, 3, 1));
  EXPECT_EQ(reportEarliestDay(QDate(2026, 12, 16)), QDate(2023, 12, 16));
}

TEST(ReportSummaryParseTest, DayRowsAreSortedAndIncompleteOnesDropped) {
  // The rows come out of order. A date without a day, or no date, drops the row, while a missing
  // revenue counts as 0. The fraction of 400.9 is cut, not rounded.
  const Json answer = Json::parse(R"({
    "from": "2024-03-01T00:00:00", "revenue": 900,
    "days": [{"date": "2024-03-03", "revenue": 500, "closed_bills": 2},
             {"date": "2024-03-01", "revenue": 400.9},
             {"date": "2024-03", "revenue": 77},
             {"revenue": 66},
             {"date": "2024-03-02"}]})");
  const ReportSummary summary = parseReportSummary(answer, QDate(2024, 2, 1), QDate(2024, 3, 4));
  EXPECT_EQ(summary.from(), QDate(2024, 3, 1));  // the answer's own
  EXPECT_EQ(summary.to(), QDate(2024, 3, 4));    // the requested one
  EXPECT_EQ(summary.report().revenue(), 900);
  const QList<DailyRevenuePoint> expected = {
      {QDate(2024, 3, 1), 400}, {QDate(2024, 3, 2), 0}, {QDate(2024, 3, 3), 500}};
  EXPECT_EQ(summary.days(), expected);
}

TEST(ReportSummaryParseTest, ValuesOfTheWrongTypeFail) {
  // A missing value is tolerated, but one of the wrong type must throw, even when it is text that
  // reads as a number.
  for (const char *body :
       {R"({"days": {}})", R"({"days": [3]})",
        R"({"days": [{"date": "2024-03-01", "revenue": "12"}]})",
        R"({"days": [{"date": "2024-03-01", "closed_bills": "2"}]})", R"({"revenue": "a lot"})"}) {
    EXPECT_THROW(parseReportSummary(Json::parse(body), QDate(2024, 3, 1), QDate(2024, 3, 1)),
                 std::exception)
        << body;
  }
}

}  // namespace
