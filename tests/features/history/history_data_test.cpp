/*
 * Checks how the history list turns a filter into a range of local days, reads bills and writes
 * its query, and pages through closed bills. The first tests are pure calls to historyRange,
 * HistoryEntry::fromJson and HistoryRepository::pageQuery. The others share a fixture: they change
 * the branch or filter notifier in the scope, wait until HistoryNotifier comes to rest, then
 * compare its state with the requests in the log. Bills and filters meant for the first read go in
 * before the branch is selected, and the log is cleared before a step whose requests are counted
 * on their own.
 */
#include "features/branches/selected_branch_notifier.h"
#include "features/history/history_notifier.h"
#include "features/history/history_repository.h"
#include "features/history/staff_names_notifier.h"
#include "history_fixture.h"
#include "models/model_read_error.h"
#include "printers.h"
#include "request_log.h"
#include "run_task.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

using history_testing::HistoryFixture;
using testing_support::runTask;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

// One row of the range table. The name becomes part of the test's name, so it must be unique and
// made of letters and digits. `to` is the first day no longer in the range, and is not looked at
// when `from` is none.
struct RangeCase {
  const char *name;
  QDate today;
  HistoryFilter filter;
  std::optional<QDate> from;  // none: no range
  QDate to;
};

class HistoryRanges : public ::testing::TestWithParam<RangeCase> {};

// The clock stands at 23:59:30, so a range counted back from the instant instead of from whole
// local days would miss both midnights.
TEST_P(HistoryRanges, AreHalfOpenLocalDays) {
  const RangeCase &c = GetParam();
  const HistoryRange range = historyRange(c.filter, QDateTime(c.today, QTime(23, 59, 30)));
  if (!c.from) {
    EXPECT_TRUE(range.isWhole());
    return;
  }
  EXPECT_EQ(range.from, DateTime::local(c.from->year(), c.from->month(), c.from->day()));
  EXPECT_EQ(range.to, DateTime::local(c.to.year(), c.to.month(), c.to.day()));
}

const QDate kMay5(2026, 5, 5);

// Today is one of the days counted: last7 on 3 January goes back six days to 28 December and ends
// before 4 January. A custom end day is included, so 5 to 7 May ends at 8 May. Without an end day
// the range is the start day alone, and without a start day there is no range.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryRanges,
    ::testing::Values(
        RangeCase{"All", QDate(2028, 3, 1), {HistoryPeriod::all, {}, {}}, {}, {}},
        RangeCase{"YesterdayOnLeapMarchFirst",
                  QDate(2028, 3, 1),
                  {HistoryPeriod::yesterday, {}, {}},
                  QDate(2028, 2, 29),
                  QDate(2028, 3, 1)},
        RangeCase{"TodayAtTheYearsEnd",
                  QDate(2026, 12, 31),
                  {HistoryPeriod::today, {}, {}},
                  QDate(2026, 12, 31),
                  QDate(2027, 1, 1)},
        RangeCase{"Last7OnJanuaryThird",
                  QDate(2027, 1, 3),
                  {HistoryPeriod::last7, {}, {}},
                  QDate(2026, 12, 28),
                  QDate(2027, 1, 4)},
        RangeCase{"Last30",
                  QDate(2026, 3, 10),
                  {HistoryPeriod::last30, {}, {}},
                  QDate(2026, 2, 9),
                  QDate(2026, 3, 11)},
        RangeCase{"CustomOneDay",
                  QDate(2026, 6, 1),
                  {HistoryPeriod::custom, kMay5, {}},
                  kMay5,
                  QDate(2026, 5, 6)},
        RangeCase{"CustomThreeDays",
                  QDate(2026, 6, 1),
                  {HistoryPeriod::custom, kMay5, QDate(2026, 5, 7)},
                  kMay5,
                  QDate(2026, 5, 8)},
        RangeCase{
            "CustomWithoutStart", QDate(2026, 6, 1), {HistoryPeriod::custom, {}, {}}, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HistoryEntryReading, TakesDefaultsAndRefusesABadClosingTime) {
  const HistoryEntry bare = HistoryEntry::fromJson(
      Json::parse(R"({"id": "s1", "branch_id": "b", "table_id": "t", "table_name": "T",
          "status": "closed", "total": 0, "opened_at": "2026-01-02T10:00:00Z", "closed_by": null,
          "closed_at": null})"));
  // The opener is missing from this JSON and reads as an empty string, while the two closing
  // fields are optional and stay none when null.
  EXPECT_EQ(bare.openedBy(), "");
  EXPECT_EQ(bare.closedBy(), std::nullopt);
  EXPECT_EQ(bare.closedAt(), std::nullopt);
  const HistoryEntry full = HistoryEntry::fromJson(Json::parse(
      R"({"id": "s1", "branch_id": "b", "table_id": "t", "table_name": "T",
          "status": "closed", "total": 0, "opened_at": "2026-01-02T10:00:00Z", "opened_by": "u1",
          "closed_by": "u2", "closed_at": "2026-01-02T10:21:00.123456Z"})"));
  EXPECT_EQ(full.openedBy(), "u1");
  EXPECT_EQ(full.closedBy(), "u2");
  EXPECT_EQ(full.closedAt(), DateTime::utc(2026, 1, 2, 10, 21, 0, 123456));
  // An unreadable closing time must throw: read as none, it would pass for a bill that has no
  // closing time.
  EXPECT_THROW(HistoryEntry::fromJson(
                   Json::parse(R"({"id": "s1", "branch_id": "b", "table_id": "t", "table_name": "T",
          "status": "closed", "total": 0, "opened_at": "2026-01-02T10:00:00Z", "closed_at": "soon"})")),
               ModelReadError);
}

// The range bounds are written in milliseconds (5000 microseconds become .005), but the cursor
// keeps all six digits. Cut to .123 it would lie before the bill it was taken from, and bills
// closed between the two instants could be skipped.
TEST(HistoryQuery, KeepsItsOrderAndTheMicrosecondsOfTheCursor) {
  const QueryParams query = HistoryRepository::pageQuery(
      DateTime::utc(2026, 3, 1, 9, 30, 0, 123456), 100, DateTime::utc(2026, 2, 1),
      DateTime::utc(2026, 3, 2, 0, 0, 0, 5000));
  ASSERT_EQ(query.size(), 4);
  EXPECT_EQ(query[0], std::pair(QStringLiteral("limit"), QStringLiteral("100")));
  EXPECT_EQ(query[1].second, "2026-02-01T00:00:00.000Z");
  EXPECT_EQ(query[2].second, "2026-03-02T00:00:00.005Z");
  EXPECT_EQ(query[3],
            std::pair(QStringLiteral("before"), QStringLiteral("2026-03-01T09:30:00.123456Z")));
}

class HistoryDataTest : public HistoryFixture {
 protected:
  HistoryNotifier &history() { return scope.read<HistoryNotifier>(); }
  // True once the read has ended in a list or in an error. A running loadMore doesn't count as
  // unsettled, since loadingMore is not looked at.
  bool settled() {
    const HistoryView &view = history().value();
    return !view.loading && !view.refreshing && (view.value || view.error);
  }
  // Needs a list in the state. settled() alone doesn't promise one, because it is also true after
  // an error.
  const HistoryState &shown() { return *history().value().value; }
  std::vector<RequestLog::Entry> pages(const QString &path) { return log().matching("GET", path); }
  void selectTerrace() {
    scope.read<SelectedBranchNotifier>().select(kTerrace);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
  }
  // The whole archive of the hall, whatever today is.
  void chooseArchiveRange() {
    const QDate today = QDate::currentDate();
    scope.read<HistoryFilterNotifier>().setCustom(today.addDays(-45), today);
    // The pages are read one after another, each cursor coming from the page before, hence the
    // longer wait.
    ASSERT_TRUE(waitUntil([&] { return settled(); }, 20s));
  }
};

// A full page of thirty leaves hasMore true even though no bill is left; only the empty second
// page shows that the end was reached.
TEST_F(HistoryDataTest, WithoutARangeOnePageOfThirtyThenLoadMoreUntilAnEmptyPage) {
  addTerraceBills(30, QDateTime::currentDateTime().addDays(-1));
  selectTerrace();
  ASSERT_TRUE(history().value().value);
  EXPECT_EQ(shown().items.size(), 30);
  EXPECT_TRUE(shown().hasMore);
  auto sent = pages(kTerracePath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].query.toString(), "limit=30");

  log().clear();
  EXPECT_TRUE(runTask(history().loadMore()));
  sent = pages(kTerracePath);
  ASSERT_EQ(sent.size(), 1u);
  // The second page was empty, so the last bill shown is still the one whose closing time served
  // as the cursor.
  EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("before"), QUrl::FullyDecoded),
            HistoryRepository::wireInstant(*shown().items.last().closedAt()));
  EXPECT_EQ(shown().items.size(), 30);
  EXPECT_FALSE(shown().hasMore);
  EXPECT_FALSE(shown().loadingMore);
}

// The first read stops after 20 pages of 100 although the last page was full, so hasMore stays
// true and loadMore can continue from there.
TEST_F(HistoryDataTest, ARangeReadsTwentyPagesOfAHundredAndLoadMoreGoesOn) {
  chooseArchiveRange();
  const auto sent = pages(kHallPath);
  ASSERT_EQ(sent.size(), 20u);
  EXPECT_EQ(shown().items.size(), 2000);
  EXPECT_TRUE(shown().hasMore);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].query.queryItemValue(QStringLiteral("limit")), "100");
    EXPECT_EQ(sent[i].query.hasQueryItem(QStringLiteral("before")), i > 0);
  }
  // Item 99 is the last of the first hundred, so its closing time is the cursor of the second
  // page.
  EXPECT_EQ(sent[1].query.queryItemValue(QStringLiteral("before"), QUrl::FullyDecoded),
            HistoryRepository::wireInstant(*shown().items[99].closedAt()));

  // The archive's other 600 bills: six full pages and an empty one.
  log().clear();
  EXPECT_TRUE(runTask(history().loadMore(), 20s));
  EXPECT_EQ(pages(kHallPath).size(), 7u);
  EXPECT_EQ(shown().items.size(), 2600);
  EXPECT_FALSE(shown().hasMore);
}

// 1099 bills are ten full pages and one of 99. A page shorter than its limit ends the loop at
// once, without a twelfth, empty request.
TEST_F(HistoryDataTest, AnEleventhPageOfNinetyNineEndsTheLoop) {
  addTerraceBills(1099, QDateTime::currentDateTime().addDays(-1));
  scope.read<HistoryFilterNotifier>().setPeriod(HistoryPeriod::last7);
  selectTerrace();
  EXPECT_EQ(pages(kTerracePath).size(), 11u);
  EXPECT_EQ(shown().items.size(), 1099);
  EXPECT_FALSE(shown().hasMore);
}

TEST_F(HistoryDataTest, AFailureInTheMiddleDropsThePagesAlreadyRead) {
  addTerraceBills(250, QDateTime::currentDateTime().addDays(-1));
  scope.read<HistoryFilterNotifier>().setPeriod(HistoryPeriod::last7);
  // The wait below looks only at the log, so the notifier is read here first; other tests read it
  // through settled().
  history();
  // Holding back the first page leaves time to arm the failure while that request is under way, so
  // that it strikes the second page. The 250 bills would need three.
  faults().delay("GET", kTerracePath, 300ms, 1);
  scope.read<SelectedBranchNotifier>().select(kTerrace);
  ASSERT_TRUE(waitUntil([&] { return pages(kTerracePath).size() == 1; }));
  faults().failNext("GET", kTerracePath, 500, QStringLiteral("server_error"));
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  EXPECT_EQ(pages(kTerracePath).size(), 2u);
  // The hundred bills of the first page are not shown as if they were the whole range: the outcome
  // is an error and no list.
  EXPECT_FALSE(history().value().value);
  ASSERT_TRUE(history().value().error);
}

// The page is full at 29 + 1 = 30 bills, which would normally mean there is more. Its oldest bill
// has no closing time and so gives no cursor, and a request without a cursor would return the
// newest page again.
TEST_F(HistoryDataTest, PagingStopsAtABillWithoutClosingTime) {
  const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
  addTerraceBills(29, yesterday);
  addTerraceBillWithoutClosingTime(yesterday.addDays(-2));
  selectTerrace();
  EXPECT_EQ(shown().items.size(), 30);
  EXPECT_FALSE(shown().hasMore);
  log().clear();
  EXPECT_TRUE(runTask(history().loadMore()));
  EXPECT_EQ(pages(kTerracePath).size(), 0u);  // never the newest page a second time
}

TEST_F(HistoryDataTest, ClosingsOfTheBranchOrOfNoBranchRefreshOnceAfterTheLastOne) {
  addTerraceBills(3, QDateTime::currentDateTime().addDays(-1));
  selectTerrace();
  log().clear();
  // None of these may cause a refresh: the first is a closing in another branch, the other two are
  // different events in the selected one.
  pushEvent(QStringLiteral("session.closed"), kHall);
  pushEvent(QStringLiteral("session.reopened"), kTerrace);
  pushEvent(QStringLiteral("order.created"), kTerrace);
  QTest::qWait(HistoryNotifier::kRefreshDelayMs + 150);
  EXPECT_EQ(pages(kTerracePath).size(), 0u);

  addTerraceBills(2, QDateTime::currentDateTime().addSecs(-5));
  QElapsedTimer clock;
  clock.start();
  // Three closings 100 ms apart must end in one request. Each restarts the delay, and the one
  // without a branch counts as concerning the selected branch.
  pushEvent(QStringLiteral("session.closed"), kTerrace);
  QTest::qWait(100);
  pushEvent(QStringLiteral("session.closed"), std::nullopt);
  QTest::qWait(100);
  // Taken before the push, so the measured span can't come out shorter than the real delay.
  const qint64 lastEvent = clock.elapsed();
  pushEvent(QStringLiteral("session.closed"), kTerrace);
  ASSERT_TRUE(waitUntil([&] { return shown().items.size() == 5; }));
  EXPECT_GE(clock.elapsed() - lastEvent, HistoryNotifier::kRefreshDelayMs);
  // Leaves time for a second refresh, if an earlier event had started one, to appear in the log.
  QTest::qWait(HistoryNotifier::kRefreshDelayMs + 100);
  EXPECT_EQ(pages(kTerracePath).size(), 1u);
  EXPECT_FALSE(history().value().refreshing);  // a refresh shows no state of its own
}

TEST_F(HistoryDataTest, AFailedRefreshKeepsTheListAndWithoutOneShowsTheError) {
  addTerraceBills(40, QDateTime::currentDateTime().addDays(-1));
  scope.read<HistoryFilterNotifier>().setPeriod(HistoryPeriod::last7);
  selectTerrace();
  ASSERT_EQ(shown().items.size(), 40);
  faults().failNext("GET", kTerracePath, 503, QStringLiteral("unavailable"));
  runTask(history().refresh());
  ASSERT_TRUE(history().value().value);
  EXPECT_EQ(shown().items.size(), 40);
  EXPECT_FALSE(history().value().error);

  // A retry after an error keeps the error shown until its own outcome arrives.
  faults().failNext("GET", kTerracePath, 503, QStringLiteral("unavailable"));
  // Another filter asks for another list, so this failure has nothing to fall back on and is shown
  // as an error.
  scope.read<HistoryFilterNotifier>().setPeriod(HistoryPeriod::last30);
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  ASSERT_TRUE(history().value().error);
  // The delay keeps the retry under way long enough to see refreshing and the old error together.
  faults().delay("GET", kTerracePath, 200ms, 1);
  history().invalidate();
  EXPECT_TRUE(history().value().refreshing);
  EXPECT_TRUE(history().value().error);
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  EXPECT_EQ(shown().items.size(), 40);
}

TEST_F(HistoryDataTest, ALoadMoreOverlappedByARefreshIsNotMixedIntoTheNewList) {
  addTerraceBills(45, QDateTime::currentDateTime().addDays(-1));
  selectTerrace();
  ASSERT_EQ(shown().items.size(), 30);
  // Holds back the older page so that the refresh sent after it finishes first.
  faults().delay("GET", kTerracePath, 400ms, 1);
  QCoro::Task<bool> more = history().loadMore();
  EXPECT_TRUE(shown().loadingMore);
  // Two requests are the first page and the older one. Refreshing before the second is logged
  // could give the delay to the wrong request.
  ASSERT_TRUE(waitUntil([&] { return pages(kTerracePath).size() == 2; }));
  // With three new bills on top, the refreshed thirty end at the old 27th bill. The late page
  // starts at the old 31st, so appending it would lose bills 28 to 30.
  addTerraceBills(3, QDateTime::currentDateTime().addSecs(-5));
  runTask(history().refresh());
  EXPECT_TRUE(runTask(std::move(more)));
  // The refreshed newest thirty stand alone: the late older page is not appended to them.
  EXPECT_EQ(shown().items.size(), 30);
  // The flag must be cleared even though the page was dropped, and hasMore comes from the
  // refreshed full page.
  EXPECT_FALSE(shown().loadingMore);
  EXPECT_TRUE(shown().hasMore);
}

TEST_F(HistoryDataTest, NoBranchIsTheEmptyStateWithoutARequest) {
  scope.read<SelectedBranchNotifier>().setValue(std::nullopt);
  ASSERT_TRUE(history().value().value);
  EXPECT_TRUE(shown().items.isEmpty());
  EXPECT_FALSE(shown().hasMore);
  // Gives a request that should not be sent time to reach the log; the pattern covers every
  // branch.
  QTest::qWait(50);
  EXPECT_EQ(log().count("GET", QStringLiteral("/branches/*/sessions")), 0);
}

// A failed staff request still ends in a value, not an error: a map holding just the signed-in
// user.
TEST_F(HistoryDataTest, WithoutTheStaffListTheSignedInUserIsStillNamed) {
  faults().failNext("GET", QStringLiteral("/staff"), 500, QStringLiteral("server_error"));
  StaffNamesNotifier &names = scope.read<StaffNamesNotifier>();
  ASSERT_TRUE(waitUntil([&] { return names.value().hasValue(); }));
  const StaffNames map = *names.value().valueOrNull();
  EXPECT_EQ(map.size(), 1);
  EXPECT_EQ(map.value(QStringLiteral("u-manager")), "Mehmet Manager");
}

}  // namespace
