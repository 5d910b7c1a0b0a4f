/*
 * Builds a small day at one branch through the API, two closed bills and one left open with a
 * cancelled item, then compares the daily report with sums worked out from the same price
 * constants. A second test covers the refusals for a missing right and an unreadable date.
 */
#include "table_service_fixture.h"

namespace {

class DailyReportTest : public TableServiceFixture {};

TEST_F(DailyReportTest, TodaysFiguresFollowWhatHappened) {
  // Closed: 455.00 by card, and 110.00 by card with a 10.00 tip.
  const std::string first =
      openBill(QStringLiteral("t-h1"), {line("p-latte", 1), line("p-burger", 1)});
  ASSERT_EQ(close(waiter, first,
                  {{"payments", Json::array({{{"method", "card"}, {"amount", kLatte + kBurger}}})}})
                .status,
            200);
  const std::string second = openBill(QStringLiteral("t-h2"), {line("p-latte", 1)});
  // The tip is the excess over the bill: 11000 paid for a latte of 10000 leaves 1000.
  ASSERT_EQ(close(waiter, second,
                  {{"payments", Json::array({{{"method", "card"}, {"amount", kLatte + 1000}}})},
                   {"overpay", "tip"}})
                .status,
            200);
  // Open: a baklava, one of two cancelled.
  const std::string open = openBill(QStringLiteral("t-h3"), {line("p-baklava", 2)});
  api.post(QStringLiteral("/order-items/%1/cancel")
               .arg(QString::fromStdString(lineOf(bill(open).body, "p-baklava"))),
           Json{{"reason", "Yanlış giriş"}, {"quantity", 1}}, waiter);

  const WireAnswer report = api.get(QStringLiteral("/reports/daily?branch_id=b-hall"), manager);
  ASSERT_EQ(report.status, 200) << report.raw.toStdString();
  const Json &r = report.body;
  EXPECT_EQ(r["currency"], "TRY");
  // Revenue leaves the tip out: 45500 + 10000 = 55500, and the average is 27750. The card total
  // further down includes it and comes to 56500.
  EXPECT_EQ(r["revenue"], kLatte + kBurger + kLatte);
  EXPECT_EQ(r["closed_bills"], 2);
  EXPECT_EQ(r["average_bill"], (2 * kLatte + kBurger) / 2);
  EXPECT_EQ(r["open_bills"], 1);
  EXPECT_EQ(r["open_bills_total"], kBaklava);
  EXPECT_EQ(r["by_method"]["card"], 2 * kLatte + kBurger + 1000);
  EXPECT_EQ(r["tips"], 1000);
  EXPECT_EQ(r["cancelled_items"], 1);
  EXPECT_EQ(r["cancelled_amount"], kBaklava);
  // The order does not follow money: two lattes make 200.00 and one burger 355.00, yet the latte
  // comes first with its quantity of 2.
  EXPECT_EQ(r["top_products"][0]["name"], "Caffè Latte");
  EXPECT_EQ(r["top_products"][0]["quantity"], 2);
  EXPECT_EQ(r["gross_sales"], 2 * kLatte + kBurger);
  EXPECT_EQ(r["by_area"][0]["area"], "Salon");
  EXPECT_EQ(r["by_area"][0]["bills"], 2);
  EXPECT_EQ(r["cancel_reasons"][0]["reason"], "Yanlış giriş");

  // The other branch reports zeros, so the figures above are not mixed across branches.
  const Json terrace = api.get(QStringLiteral("/reports/daily?branch_id=b-terrace"), owner).body;
  EXPECT_EQ(terrace["revenue"], 0);
  EXPECT_EQ(terrace["open_bills"], 0);
}

TEST_F(DailyReportTest, ReportNeedsTheReportsRight) {
  EXPECT_EQ(api.get(QStringLiteral("/reports/daily?branch_id=b-hall"), waiter).errorCode(),
            "forbidden");
  // The owner holds the right, so the request gets as far as the date check.
  EXPECT_EQ(
      api.get(QStringLiteral("/reports/daily?branch_id=b-hall&date=yesterday"), owner).errorCode(),
      "invalid_date");
}

}  // namespace
