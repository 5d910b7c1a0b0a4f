/*
 * Checks the figures, refusals and access rules of the report summary endpoint against bills whose
 * closing times are chosen by the test. Bills are opened and paid through the API, then
 * closedLatte moves them into the past directly in the server's store, and summary reads the
 * result back over HTTP. Dates are computed from the current day, so the expected rows are offsets
 * and not fixed days. A derived fixture keeps the seeded archive to check how older bills are
 * grouped.
 */
#include "table_service_fixture.h"

#include <QDate>

namespace {

class ReportSummaryTest : public TableServiceFixture {
 protected:
  // A bill of one latte paid in cash, closed and then moved back to `closedAt`.
  void closedLatte(const QString &tableId, const QDateTime &closedAt) {
    const std::string id = openBill(tableId, {line("p-latte", 1)});
    // A failed ASSERT leaves only this helper; the calling test goes on and would then see a
    // missing bill in its totals.
    ASSERT_EQ(
        close(waiter, id, {{"payments", Json::array({{{"method", "cash"}, {"amount", kLatte}}})}})
            .status,
        200);
    // The loop takes references because the new time must land in the stored session and not in a
    // copy.
    for (TableSession &session : demo().sessions)
      if (session.id == QString::fromStdString(id)) session.closedAt = closedAt;
  }
  WireAnswer summary(const QString &query, const QByteArray &bearer) {
    return api.get(QStringLiteral("/reports/summary?") + query, bearer);
  }
  static QString day(int offset) {
    return QDate::currentDate().addDays(offset).toString(Qt::ISODate);
  }
};

TEST_F(ReportSummaryTest, PeriodHasARowPerDayAndThePeriodBefore) {
  // Offsets 0, -3, -3 and -9 put three bills in the current week, two of them on one day, and one
  // in the week before.
  const QDateTime now = QDateTime::currentDateTime();
  closedLatte(QStringLiteral("t-h1"), now);
  closedLatte(QStringLiteral("t-h2"), now.addDays(-3));
  closedLatte(QStringLiteral("t-h3"), now.addDays(-3));
  closedLatte(QStringLiteral("t-h4"), now.addDays(-9));  // in the week before

  const WireAnswer week = summary(QStringLiteral("preset=last_7_days&branch_id=b-hall"), manager);
  ASSERT_EQ(week.status, 200) << week.raw.toStdString();
  const Json &r = week.body;
  EXPECT_EQ(r["from"], day(-6).toStdString());
  EXPECT_EQ(r["to"], day(0).toStdString());
  EXPECT_EQ(r["revenue"], 3 * kLatte);
  EXPECT_EQ(r["closed_bills"], 3);
  // There is a row for each day, also for days without bills. The index is the offset plus 6, so
  // day -3 is row 3 and today is row 6.
  ASSERT_EQ(r["days"].size(), 7u);
  EXPECT_EQ(r["days"][0]["date"], day(-6).toStdString());
  EXPECT_EQ(r["days"][3]["revenue"], 2 * kLatte);
  EXPECT_EQ(r["days"][3]["closed_bills"], 2);
  EXPECT_EQ(r["days"][6]["revenue"], kLatte);
  EXPECT_EQ(r["by_method"]["cash"], 3 * kLatte);
  EXPECT_FALSE(r["by_hour"].empty());
  // The week before, up to this time of day, since this one is still running.
  EXPECT_EQ(r["compare"]["from"], day(-13).toStdString());
  EXPECT_EQ(r["compare"]["to"], day(-7).toStdString());
  EXPECT_EQ(r["compare"]["revenue"], kLatte);
  EXPECT_TRUE(r["compare"]["until"].is_string());

  // A closed period in the past is compared whole, without "until".
  const WireAnswer past =
      summary(QStringLiteral("from=%1&to=%2&branch_id=b-hall").arg(day(-3), day(-3)), owner);
  ASSERT_EQ(past.status, 200);
  EXPECT_EQ(past.body["revenue"], 2 * kLatte);
  EXPECT_EQ(past.body["days"].size(), 1u);
  EXPECT_FALSE(past.body["compare"].contains("until"));
  // The other branch had nothing; all branches has everything.
  EXPECT_EQ(
      summary(QStringLiteral("preset=last_7_days&branch_id=b-terrace"), owner).body["revenue"], 0);
  // Thirty days reach back past day -9, so the fourth latte joins the three of the week. The exact
  // total needs a store without other bills in that period.
  EXPECT_EQ(summary(QStringLiteral("preset=last_30_days"), owner).body["revenue"], 4 * kLatte);
}

TEST_F(ReportSummaryTest, RefusesWhatItCannotAnswer) {
  // A range counts both ends: -366 to 0 is 367 days and is refused, while -365 to 0 below is 366
  // days and is accepted. A start without an end is an invalid date, not an open range.
  const struct {
    QString query;
    const char *code;
  } cases[] = {
      {QStringLiteral("preset=last_week"), "invalid_preset"},
      {QStringLiteral("from=2025-13-01&to=2025-12-31"), "invalid_date"},
      {QStringLiteral("from=%1").arg(day(-1)), "invalid_date"},
      {QStringLiteral("from=%1&to=%2").arg(day(-1), day(-2)), "invalid_range"},
      {QStringLiteral("from=%1&to=%2").arg(day(0), day(1)), "range_future"},
      {QStringLiteral("from=%1&to=%2").arg(day(-366), day(0)), "range_too_long"},
      {QStringLiteral("preset=today&branch_id=b-nowhere"), "branch_not_found"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(summary(c.query, owner).errorCode(), c.code) << c.query.toStdString();
  EXPECT_EQ(summary(QStringLiteral("from=%1&to=%2").arg(day(-365), day(0)), owner).status, 200);
  EXPECT_EQ(summary(QStringLiteral("preset=today"), waiter).errorCode(), "forbidden");
}

TEST_F(ReportSummaryTest, AllBranchesOnlyForThoseWhoWorkAtEach) {
  // The right is added in the store while the waiter's existing token stays in use. With it in
  // place, the refusals that remain come from the branch: leaving out branch_id asks for all
  // branches, which a user of one branch may not read.
  for (User &user : server.store().tenantBySlug(QStringLiteral("demo"))->users)
    if (user.email == QString::fromStdString(kWaiterEmail))
      user.permissions->append(QStringLiteral("reports"));
  EXPECT_EQ(summary(QStringLiteral("preset=today&branch_id=b-hall"), waiter).status, 200);
  EXPECT_EQ(summary(QStringLiteral("preset=today"), waiter).errorCode(), "branch_forbidden");
  EXPECT_EQ(summary(QStringLiteral("preset=today&branch_id=b-terrace"), waiter).errorCode(),
            "branch_forbidden");
}

TEST_F(ReportSummaryTest, CanAnswerOneDayWithNotFound) {
  server.reportSummary().setOneDayNotFound(true);
  EXPECT_EQ(summary(QStringLiteral("preset=today"), owner).status, 404);
  // A single arg call fills both %1 places, so start and end are the same day. The switch thus
  // covers a custom one-day range as well as the preset.
  EXPECT_EQ(summary(QStringLiteral("from=%1&to=%1").arg(day(-4)), owner).status, 404);
  EXPECT_EQ(summary(QStringLiteral("preset=last_7_days"), owner).status, 200);
  // The reset clears the switch; the request after it signs in anew and does not rely on the token
  // from before.
  server.reset();
  EXPECT_EQ(summary(QStringLiteral("preset=today"),
                    signIn("owner@demo.example", "owner-demo-pass").access)
                .status,
            200);
}

// The seeded archive is grouped like bills of today: by named categories and stations.
class ArchiveSummaryTest : public ReportSummaryTest {
 protected:
  // GoogleTest runs the constructor before SetUp, so the flag is already set when the fixture
  // prepares the server.
  ArchiveSummaryTest() { keepArchive = true; }
};

TEST_F(ArchiveSummaryTest, TheArchiveIsGroupedByItsCategories) {
  const WireAnswer month =
      api.get(QStringLiteral("/reports/summary?preset=last_30_days&branch_id=b-hall"), owner);
  ASSERT_EQ(month.status, 200) << month.raw.toStdString();
  const Json &categories = month.body["by_category"];
  // This test opens no bill, so the rows come from the archive. More than one row shows that the
  // bills were not lumped together.
  ASSERT_GT(categories.size(), 1u) << categories.dump();
  // value returns the empty default when the key is missing, so a row without a name fails just
  // like one with an empty name.
  for (const Json &row : categories) EXPECT_NE(row.value("name", ""), "") << row.dump();
}

}  // namespace
