/*
 * Checks how DailyReport::fromJson turns a JSON answer into a report, and how parseReportDate
 * reads the days inside it. Missing keys fall back to zeros, empty lists, another key or a
 * placeholder, while a value of the wrong type fails the whole report with ModelReadError. The
 * comparison block is the exception: without two readable days it is dropped and the rest of the
 * report is kept. The date table at the end fixes the rules by which a day counts as readable.
 */
#include "models/daily_report.h"
#include "model_json.h"
#include "models/print_to.h"
#include "printers.h"

#include <gtest/gtest.h>

namespace {

TEST(DailyReportReading, EmptyObjectReadsAnEmptyReport) {
  const DailyReport report = DailyReport::fromJson(Json::object());
  EXPECT_EQ(report.date(), u"");
  EXPECT_EQ(report.currency(), u"TRY");
  // Six figures are added up and compared with zero in one go, so a failure shows the total, not
  // which figure moved.
  EXPECT_EQ(report.revenue() + report.closedBills() + report.openBillsTotal() + report.guests() +
                report.adjustments().netRevenue() + report.avgTableMinutes(),
            0);
  EXPECT_TRUE(report.byMethod().isEmpty());
  EXPECT_TRUE(report.topProducts().isEmpty());
  EXPECT_TRUE(report.products().isEmpty());
  EXPECT_TRUE(report.adjustments().byReason().isEmpty());
  EXPECT_TRUE(report.byBranch().isEmpty());
  EXPECT_EQ(report.compare(), std::nullopt);
}

TEST(DailyReportReading, FallbackKeys) {
  EXPECT_EQ(DailyReport::fromJson(parseJson(R"({"from": "2024-05-01"})")).date(), u"2024-05-01");
  // A null date counts as missing, so "from" is used; a date that is present wins, as the next
  // case shows.
  EXPECT_EQ(DailyReport::fromJson(parseJson(R"({"date": null, "from": "2024-05-01"})")).date(),
            u"2024-05-01");
  EXPECT_EQ(DailyReport::fromJson(parseJson(R"({"date": "2024-05-02", "from": 1})")).date(),
            u"2024-05-02");
  const DailyReport report =
      DailyReport::fromJson(parseJson(R"({"top_products": [{"quantity": 2}]})"));
  // Without a products key, the products list is filled from top_products.
  EXPECT_EQ(report.products(), report.topProducts());
  // A product without a name shows an em dash, while a missing category stays empty.
  EXPECT_EQ(report.products().first().name(), u"\u2014");
  EXPECT_EQ(report.products().first().category(), u"");
}

TEST(DailyReportReading, NumberRuleAndWrongTypesFailTheReport) {
  EXPECT_EQ(DailyReport::fromJson(parseJson(R"({"revenue": 150000.75})")).revenue(), 150000);
  for (const char *bad :
       {R"({"revenue": "150000"})", R"({"date": 5})", R"({"currency": true})",
        R"({"waiters": [{"name": 5}]})", R"({"waiters": ["Ada"]})", R"({"by_hour": {}})",
        R"({"by_method": []})", R"({"by_method": {"cash": "1"}})", R"({"adjustments_by_staff": 1})",
        R"({"compare": {"from": "2024-05-01", "to": "2024-05-02",
                              "revenue": "1"}})"}) {
    // One bad value deep inside is enough, such as a waiter whose name is 5. The last row has two
    // good days, so its text revenue is looked at and fails.
    EXPECT_THROW(DailyReport::fromJson(parseJson(bad)), ModelReadError) << bad;
  }
}

TEST(DailyReportReading, ByMethodKeepsOrderAndReadsNullAsZero) {
  const DailyReport report =
      DailyReport::fromJson(parseJson(R"({"by_method": {"cash": 1200.5, "card": null}})"));
  ASSERT_EQ(report.byMethod().size(), 2);
  // By name, card would sort before cash, so this proves that the order of the JSON object is
  // kept. The amount 1200.5 is cut to 1200.
  EXPECT_EQ(report.byMethod().entries()[0], std::pair(QStringLiteral("cash"), qint64(1200)));
  EXPECT_EQ(report.byMethod().entries()[1], std::pair(QStringLiteral("card"), qint64(0)));
}

TEST(DailyReportReading, RowsTakeTheirDefaults) {
  const DailyReport report = DailyReport::fromJson(parseJson(
      R"({"waiters": [{"items": 3}], "by_area": [{}], "adjustments_by_reason": [{"count": 2.5}],
          "gross_sales": 900, "products": []})"));
  EXPECT_EQ(report.waiters().first().name(), u"\u2014");
  EXPECT_EQ(report.waiters().first().items(), 3);
  EXPECT_EQ(report.byArea().first().area(), u"");
  EXPECT_EQ(report.adjustments().byReason().first().count(), 2);
  // gross_sales sits at the top level of the JSON but is reached through adjustments().
  EXPECT_EQ(report.adjustments().grossSales(), 900);
  EXPECT_TRUE(report.products().isEmpty());
}

TEST(DailyReportReading, UnreadableComparisonIsNone) {
  // The days are left out on purpose; each case below adds its own "from" and "to" to these
  // figures.
  const Json figures = parseJson(R"({"revenue": 10, "net_revenue": 9, "closed_bills": 2,
    "average_bill": 5, "guests": 4, "until": "14:00"})");
  // The inner braces hold a key and its value, so this builds an object with one key, not an
  // array.
  const DailyReport full = DailyReport::fromJson(
      Json{{"compare", with(with(figures, "from", "2024-04-01"), "to", "2024-04-30")}});
  ASSERT_TRUE(full.compare());
  EXPECT_EQ(full.compare()->from(), DateTime::local(2024, 4, 1));
  EXPECT_EQ(full.compare()->until(), QStringLiteral("14:00"));
  EXPECT_EQ(full.compare()->guests(), 4);

  // A day that is one digit short, a missing "to", a plain text and an array all give no
  // comparison instead of an error.
  for (const Json &compare :
       {with(with(figures, "from", "2024-04-01"), "to", "2024-04-3"),
        with(figures, "from", "2024-04-01"), Json("2024-04-01"), Json::array()}) {
    EXPECT_EQ(DailyReport::fromJson(Json{{"compare", compare}}).compare(), std::nullopt)
        << compare.dump();
  }
  // Figures are not looked at once a day is missing.
  EXPECT_EQ(
      DailyReport::fromJson(parseJson(R"({"compare": {"from": "x", "revenue": "bad"}})")).compare(),
      std::nullopt);
}

struct ReportDateCase {
  // JSON text, not the bare value: a date needs its quotes inside the raw string, while 20240501
  // without them is a number and gives none.
  const char *json;
  std::optional<DateTime> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type. Without it, a failing row would be printed as raw bytes.
void PrintTo(const ReportDateCase &c, std::ostream *os) {
  *os << c.json;
}

class ReportDate : public ::testing::TestWithParam<ReportDateCase> {};

TEST_P(ReportDate, ReadsFixedPositionsAndRollsOver) {
  EXPECT_EQ(parseReportDate(parseJson(GetParam().json)), GetParam().expected);
}

// Year, month and day are taken from fixed positions, so a slash works as a separator and text
// after the day is ignored; the Z at 23:30 does not shift the day. Numbers out of range roll over:
// month 13 of 2024 is January 2025, February 30 of 2023 is March 2 because that month has 28 days,
// and month 0 is the December before. One-digit months or days and non-digits give none.
INSTANTIATE_TEST_SUITE_P(
    Table, ReportDate,
    ::testing::Values(ReportDateCase{R"("2024-05-01")", DateTime::local(2024, 5, 1)},
                      ReportDateCase{R"("2024/05/01")", DateTime::local(2024, 5, 1)},
                      ReportDateCase{R"("2024-05-01T23:30:00Z")", DateTime::local(2024, 5, 1)},
                      ReportDateCase{R"("2024-13-01")", DateTime::local(2025, 1, 1)},
                      ReportDateCase{R"("2023-02-30")", DateTime::local(2023, 3, 2)},
                      ReportDateCase{R"("2024-00-10")", DateTime::local(2023, 12, 10)},
                      ReportDateCase{R"("2024-5-1")", std::nullopt},
                      ReportDateCase{R"("2024-05-0x")", std::nullopt},
                      ReportDateCase{R"("2024-05-1")", std::nullopt},
                      ReportDateCase{"20240501", std::nullopt},
                      ReportDateCase{"null", std::nullopt}));

TEST(ReportDate, MissingValueIsNone) {
  EXPECT_EQ(parseReportDate(nullptr), std::nullopt);
}

}  // namespace
