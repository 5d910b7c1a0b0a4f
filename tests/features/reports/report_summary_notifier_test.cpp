/*
 * Drives the report summary through its filter against the fixture's API and judges it by the
 * figures it holds and by the requests in the log. A change of the filter makes the notifier ask
 * the summary path again, with a preset and, for a single branch, the branch's id; a single day
 * answered with 404 is asked once more on the daily path. Closed bills arrive as pushed events and
 * reload the figures only if the period reaches today. Loading is asynchronous, so the tests wait
 * for a value or a logged request, and clear the log before counting what a later step asks.
 */
#include "features/reports/report_summary_notifier.h"
#include "features/branches/branches_notifier.h"
#include "features/reports/report_clock.h"
#include "features/reports/report_filter_notifier.h"
#include "printers.h"
#include "run_task.h"
#include "table_service_fixture.h"

#include <QTest>
#include <QUuid>

using features_testing::TableServiceFixture;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

const QString kSummaryPath = QStringLiteral("/reports/summary");
const QString kDailyPath = QStringLiteral("/reports/daily");

class ReportSummaryNotifierTest : public TableServiceFixture {
 protected:
  void SetUp() override {
    TableServiceFixture::SetUp();
    signIn("owner@demo.example", "owner-demo-pass");
  }
  ReportSummaryNotifier &summary() { return scope.read<ReportSummaryNotifier>(); }
  ReportFilterNotifier &filter() { return scope.read<ReportFilterNotifier>(); }
  // Waits for a summary that the newest computation gave, then forgets the requests so far.
  const ReportSummary &loaded() {
    // Not loading is not enough by itself: a request must also have been logged, so that a state
    // from before the first question is not taken for an answer.
    EXPECT_TRUE(waitUntil(
        [&] { return !summary().value().isLoading() && requests("GET", kSummaryPath) > 0; }));
    EXPECT_TRUE(waitUntil([&] { return summary().value().hasValue(); }))
        << summary().value().error()->toString().toStdString();
    // Refers to the value the notifier holds. Copy what is needed from it before changing the
    // filter, as a new result may replace it.
    return *summary().value().valueOrNull();
  }
  QUrlQuery lastQuery(const QString &path) {
    const auto entries = log().matching("GET", path);
    // Gives an empty query if nothing was asked, since back() must not be called on an empty list.
    return entries.empty() ? QUrlQuery() : entries.back().query;
  }
  static QString today() { return QDate::currentDate().toString(Qt::ISODate); }
};

TEST_F(ReportSummaryNotifierTest, TodayOfThisBranchAsksWithPresetAndBranch) {
  const ReportSummary &first = loaded();
  EXPECT_EQ(first.from(), QDate::currentDate());
  EXPECT_EQ(lastQuery(kSummaryPath).toString(), QStringLiteral("preset=today&branch_id=b-hall"));
  // The summary was answered, so the daily path must stay untouched; it is only the fallback.
  EXPECT_EQ(requests("GET", kDailyPath), 0);

  filter().setPreset(ReportPreset::last7);
  ASSERT_TRUE(waitUntil([&] {
    const ReportSummary *s = summary().value().valueOrNull();
    // Seven days count today as well, so the period starts six days back. Waiting for this date
    // shows that the new figures are in, not merely asked for.
    return s && s->from() == QDate::currentDate().addDays(-6);
  }));
  EXPECT_EQ(lastQuery(kSummaryPath).toString(),
            QStringLiteral("preset=last_7_days&branch_id=b-hall"));

  // All branches is asked for by leaving branch_id out, not by sending a special value.
  filter().setAllBranches(true);
  ASSERT_TRUE(waitUntil(
      [&] { return lastQuery(kSummaryPath).toString() == QStringLiteral("preset=last_7_days"); }));
}

TEST_F(ReportSummaryNotifierTest, OneDayAnsweredNotFoundFallsBackToTheDaysReport) {
  // Set before the first load, so that the summary request of that load is the one that fails.
  faults().failNext("GET", kSummaryPath, 404, QStringLiteral("not_found"));
  const ReportSummary &day = loaded();
  EXPECT_EQ(lastQuery(kDailyPath).toString(),
            QStringLiteral("date=%1&branch_id=b-hall").arg(today()));
  EXPECT_EQ(day.from(), QDate::currentDate());
  EXPECT_EQ(day.to(), QDate::currentDate());
  // The daily answer is turned into a summary of one day whose revenue equals the report's total,
  // so readers of days() find the same shape as after a normal answer.
  ASSERT_EQ(day.days().size(), 1);
  EXPECT_EQ(day.days()[0].date, QDate::currentDate());
  EXPECT_EQ(day.days()[0].revenue, day.report().revenue());
}

TEST_F(ReportSummaryNotifierTest, NotFoundForSeveralDaysIsTheError) {
  faults().failNext("GET", kSummaryPath, 404, QStringLiteral("not_found"));
  // Chosen before the first load, so the 404 meets a period of several days. The daily path could
  // answer only one of them, so the error is passed on.
  filter().setPreset(ReportPreset::last7);
  ASSERT_TRUE(waitUntil([&] { return summary().value().hasError(); }));
  const ApiError *error = summary().value().error()->as<ApiError>();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->status, 404);
  EXPECT_EQ(requests("GET", kDailyPath), 0);

  // With figures shown, a failed change of period keeps them.
  filter().setPreset(ReportPreset::today);
  // Copies the date out, because the change of period below could replace the summary it came
  // from.
  const std::optional<QDate> shown = loaded().from();
  log().clear();
  faults().failNext("GET", kSummaryPath, 404, QStringLiteral("not_found"));
  filter().setPreset(ReportPreset::last30);
  ASSERT_TRUE(waitUntil([&] { return requests("GET", kSummaryPath) == 1; }));
  // The log shows that the request was made, not that its answer was handled. Nothing is expected
  // to change, so there is no condition to wait for and a fixed pause stands in.
  QTest::qWait(100);
  ASSERT_TRUE(summary().value().hasValue());
  EXPECT_EQ(summary().value().valueOrNull()->from(), shown);
}

TEST_F(ReportSummaryNotifierTest, ClosedBillsReloadOnlyAPeriodThatReachesToday) {
  loaded();
  // Clears the requests of the first load, so that a count of 1 below can only be the reload.
  log().clear();
  pushEvent(QStringLiteral("session.closed"), QStringLiteral("b-terrace"));  // another branch
  ASSERT_TRUE(waitUntil([&] { return requests("GET", kSummaryPath) == 1; }));

  // A past day, answered through the fallback: no listener.
  const QDate past = QDate::currentDate().addDays(-3);
  faults().failNext("GET", kSummaryPath, 404, QStringLiteral("not_found"));
  filter().setCustomRange({past, past});
  // Waits for the daily request too, so that the fallback has run before the log is cleared; a
  // late request would otherwise be counted as a reload.
  ASSERT_TRUE(waitUntil([&] {
    const ReportSummary *s = summary().value().valueOrNull();
    return s && s->from() == past && requests("GET", kDailyPath) == 1;
  }));
  log().clear();
  // This time the event is from the very branch shown, yet a day that is over gets no reload.
  pushEvent(QStringLiteral("session.closed"), QStringLiteral("b-hall"));
  QTest::qWait(100);
  EXPECT_EQ(requests("GET", kSummaryPath) + requests("GET", kDailyPath), 0);
}

TEST_F(ReportSummaryNotifierTest, AllBranchesDoesNotWaitForTheBranchList) {
  filter().setAllBranches(true);
  faults().failNext("GET", QStringLiteral("/branches"), 500, QStringLiteral("internal"));
  // Started but not waited for: the figures of all branches must load while the branch list is
  // still failing.
  scope.read<BranchesNotifier>().rebuild();
  const ReportSummary &all = loaded();
  EXPECT_EQ(lastQuery(kSummaryPath).toString(), QStringLiteral("preset=today"));
  EXPECT_TRUE(all.days().size() == 1);

  // A failed reload of the branch list keeps the list, and the figures shown stay.
  faults().failNext("GET", QStringLiteral("/branches"), 500, QStringLiteral("internal"));
  // Run to its end this time, so the failure has happened before the scope goes back to a single
  // branch, which needs the branch list again.
  EXPECT_TRUE(runTask(scope.read<BranchesNotifier>().rebuild()));
  EXPECT_TRUE(scope.read<BranchesNotifier>().value().hasValue());
  filter().setAllBranches(false);
  QTest::qWait(150);
  EXPECT_TRUE(summary().value().hasValue());
}

TEST_F(ReportSummaryNotifierTest, TooLongRangeIsRefusedBeforeAnyRequest) {
  loaded();
  log().clear();
  const QDate today = QDate::currentDate();
  // Both ends count: from 366 days back to today is 367 days and is refused, while 365 days back
  // makes 366 and is accepted below.
  EXPECT_EQ(filter().setCustomRange({today.addDays(-366), today}), ReportRangeError::tooLong);
  EXPECT_EQ(filter().setCustomRange({today, today.addDays(1)}), ReportRangeError::future);
  QTest::qWait(50);
  // A refused range leaves the filter as it was, which is why no request follows.
  EXPECT_EQ(filter().value().preset(), ReportPreset::today);
  EXPECT_EQ(requests("GET", kSummaryPath), 0);
  // An empty result means that the range was taken.
  EXPECT_EQ(filter().setCustomRange({today.addDays(-365), today}), std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return requests("GET", kSummaryPath) == 1; }));
}

TEST_F(ReportSummaryNotifierTest, BillClosedOnAnotherClientUpdatesTodayAtOnce) {
  // Copies the number itself, as the summary it is read from will be replaced.
  const qint64 before = loaded().report().revenue();
  // Another till: its own client and sign-in.
  TokenStore sideTokens(QStringLiteral("ZelpoTest-") +
                        QUuid::createUuid().toString(QUuid::WithoutBraces));
  ApiClientOptions options;
  options.baseUrl = api->baseUrl();
  ApiClient side(sideTokens, options);
  // The inner call signs in and the outer one stores the answer as the side client's session,
  // which the orders and the payment below rely on.
  runTask(side.storeSession(runTask(side.post(
      QStringLiteral("/auth/login"),
      Json{{"tenant", "demo"}, {"email", "waiter@demo.example"}, {"password", "waiter-demo-pass"}},
      false))));
  const Json placed = runTask(
      side.post(QStringLiteral("/tables/t-h5/orders"),
                Json{{"idempotency_key", "report-side-1"},
                     {"items", Json::array({{{"product_id", "p-latte"}, {"quantity", 1}}})}}));
  const std::string sessionId = placed["session"]["id"];
  // The total comes from the server's answer, so the test does not depend on the price of the
  // product.
  const qint64 total = placed["session"]["total"];
  runTask(side.post(QStringLiteral("/sessions/%1/close").arg(QString::fromStdString(sessionId)),
                    Json{{"payments", Json::array({{{"method", "cash"}, {"amount", total}}})}}));
  // Nothing here asks the summary to reload; closing the bill on the other client must do it. The
  // sum must match exactly, so the bill is counted once.
  ASSERT_TRUE(waitUntil([&] {
    const ReportSummary *s = summary().value().valueOrNull();
    return s && s->report().revenue() == before + total;
  }));
}

}  // namespace
