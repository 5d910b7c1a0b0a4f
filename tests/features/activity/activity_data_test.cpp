/*
 * Checks the activity notifier, the cursor text it pages by and the parsing of single entries,
 * without building any screen. Most cases write entries through the fixture first, then read the
 * notifier, wait for settled() and compare both the state shown and the requests the server
 * logged. Paging, filter changes and refreshes act on one notifier in the fixture's scope, so
 * entries and faults have to be in place before the step that should meet them.
 */
#include "activity_fixture.h"
#include "core/api/app_error.h"
#include "features/common/activity_actor_filter.h"
#include "features/activity/activity_notifier.h"
#include "features/activity/activity_repository.h"
#include "features/staff/staff_list_notifier.h"
#include "models/model_read_error.h"
#include "run_task.h"

#include <QTest>

#include <gtest/gtest.h>

#include <set>

using activity_testing::ActivityFixture;
using testing_support::runTask;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

class ActivityDataTest : public ActivityFixture {
 protected:
  ActivityNotifier &activity() { return scope.read<ActivityNotifier>(); }
  // Null while there is no list, for instance after a failed first page, so cases assert it before
  // reading through it.
  const ActivityState *shown() { return activity().value().valueOrNull(); }
  // Setting the filter makes isComputing() true at once, so a wait that follows cannot pass on the
  // earlier list.
  bool settled() { return !activity().isComputing() && !activity().value().isLoading(); }
};

// Entry i carries microsecond 123000 + i and the newest come first. Page one holds 123119 down to
// 123070, page two 123069 down to 123020, and the last 20 entries reach 123000. The cursor is the
// time of the last entry shown, and the next page starts strictly before it; cut to milliseconds,
// it would skip the remaining entries of that millisecond.
TEST_F(ActivityDataTest, PagesOfFiftyFollowTheExactCursorWithNothingSkippedOrRepeated) {
  writeEntries(120, {QStringLiteral("u-manager")});
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->items.size(), 50);
  EXPECT_TRUE(shown()->hasMore);

  EXPECT_TRUE(runTask(activity().loadMore()));
  EXPECT_EQ(shown()->items.size(), 100);
  EXPECT_TRUE(shown()->hasMore);
  EXPECT_TRUE(runTask(activity().loadMore()));
  EXPECT_EQ(shown()->items.size(), 120);
  EXPECT_FALSE(shown()->hasMore);
  EXPECT_FALSE(shown()->loadingMore);
  // Nothing further is asked for once a page came short.
  EXPECT_TRUE(runTask(activity().loadMore()));

  std::set<QString> ids;
  for (const AuditEntry &entry : shown()->items) ids.insert(entry.id());
  EXPECT_EQ(ids.size(), 120u);
  // Entries one microsecond apart within one millisecond: the cursor keeps the microseconds.
  EXPECT_EQ(cursorsSent(), (QStringList{QString(), QStringLiteral("2025-12-06T05:46:40.123070Z"),
                                        QStringLiteral("2025-12-06T05:46:40.123020Z")}));
  // Three requests, although loadMore() ran three times after the first page: the last call
  // succeeded without asking.
  EXPECT_EQ(actorsSent(), (QStringList{QString(), QString(), QString()}));
}

// The fraction has three digits when the microseconds divide evenly by 1000 and six otherwise:
// 123000 gives .123 and 123456 gives .123456. One microsecond before the epoch has to borrow from
// the second, which gives 23:59:59.999999 on the day before.
TEST_F(ActivityDataTest, CursorIsUtcWithMillisecondsAndMicrosecondsOnlyWhenThereAreAny) {
  struct Case {
    DateTime at;
    const char *sent;
  } cases[] = {
      {DateTime::utc(2026, 3, 29, 1, 30, 5, 123000), "2026-03-29T01:30:05.123Z"},
      {DateTime::utc(2026, 3, 29, 1, 30, 5, 123456), "2026-03-29T01:30:05.123456Z"},
      {DateTime::utc(2026, 3, 29, 1, 30, 5), "2026-03-29T01:30:05.000Z"},
      {DateTime::fromMicrosecondsSinceEpoch(-1, true), "1969-12-31T23:59:59.999999Z"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ActivityRepository::cursorText(c.at), QString::fromLatin1(c.sent));
  // The full text depends on the machine's time zone, so the local time is compared with its own
  // UTC form. The fraction does not: 250 microseconds give .000250 in any zone.
  const DateTime local = DateTime::local(2026, 7, 1, 12, 0, 0, 250);
  EXPECT_EQ(ActivityRepository::cursorText(local), ActivityRepository::cursorText(local.toUtc()));
  EXPECT_TRUE(ActivityRepository::cursorText(local).endsWith(QStringLiteral(".000250Z")));
}

TEST_F(ActivityDataTest, AFilterAsksForItsPersonOnEveryPageAndALateAnswerOfTheOldOneIsDropped) {
  // Two actors taking turns over 130 entries get 65 each: a first page of 50 and a rest of 15.
  writeEntries(130, {QStringLiteral("u-manager"), QStringLiteral("u-waiter")});
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  // Forgets the unfiltered first page, so that the counts and actorsSent() below start with the
  // manager's request.
  log().clear();

  // The manager's first page is held; meanwhile the filter moves on to the waiter.
  faults().delay("GET", QStringLiteral("/audit-logs"), 400ms, 1);
  ActivityActorFilter &filter = scope.read<ActivityActorFilter>();
  filter.setValue(QStringLiteral("u-manager"));
  EXPECT_TRUE(activity().isComputing());
  // The manager's request has to be out before the filter moves on; otherwise there would be no
  // late answer to drop.
  ASSERT_TRUE(waitUntil([&] { return log().count("GET", QStringLiteral("/audit-logs")) == 1; }));
  filter.setValue(QStringLiteral("u-waiter"));
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  for (const AuditEntry &entry : shown()->items) EXPECT_EQ(entry.actorId(), "u-waiter");
  // The held answer arrives later and changes nothing.
  ASSERT_TRUE(waitUntil([&] { return log().count("GET", QStringLiteral("/audit-logs")) == 2; }));
  // Longer than the 400 ms hold, so the manager's answer has had time to come in.
  QTest::qWait(500);
  EXPECT_EQ(activity().actorId(), "u-waiter");
  ASSERT_EQ(shown()->items.size(), 50);
  for (const AuditEntry &entry : shown()->items) EXPECT_EQ(entry.actorId(), "u-waiter");

  EXPECT_TRUE(runTask(activity().loadMore()));
  EXPECT_EQ(shown()->items.size(), 65);
  EXPECT_EQ(actorsSent(), (QStringList{QStringLiteral("u-manager"), QStringLiteral("u-waiter"),
                                       QStringLiteral("u-waiter")}));
  // Back to everyone: a new first page without the key.
  filter.setValue(std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  EXPECT_EQ(actorsSent().last(), QString());
  EXPECT_EQ(shown()->items.size(), 50);
}

TEST_F(ActivityDataTest, FailuresKeepWhatIsShownAndAFirstPageErrorGivesWayToTheNextAnswer) {
  writeEntries(60, {QStringLiteral("u-manager")});
  // Armed before the case first reads the notifier in settled(), so the failure hits the first
  // page and no list stands behind it.
  faults().failNext("GET", QStringLiteral("/audit-logs"), 500, QStringLiteral("server_error"));
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  ASSERT_TRUE(activity().value().hasError());
  // A refresh while the error shows replaces it with a new error, then with the list.
  faults().failNext("GET", QStringLiteral("/audit-logs"), 500, QStringLiteral("db_down"));
  runTask(activity().refresh());
  ASSERT_TRUE(activity().value().hasError());
  // The code differs from that of the first failure, which tells a new error from the old one left
  // in place.
  ASSERT_NE(activity().value().error()->as<ApiError>(), nullptr);
  EXPECT_EQ(activity().value().error()->as<ApiError>()->code, "db_down");
  runTask(activity().refresh());
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->items.size(), 50);

  // A failed next page leaves the list and hasMore; a failed refresh leaves the list silently.
  faults().failNext("GET", QStringLiteral("/audit-logs"), 500, QStringLiteral("server_error"));
  // Ten of the 60 entries are still to come, so hasMore has to stay true, and loadingMore has to
  // drop back for another try.
  EXPECT_FALSE(runTask(activity().loadMore()));
  EXPECT_EQ(shown()->items.size(), 50);
  EXPECT_TRUE(shown()->hasMore);
  EXPECT_FALSE(shown()->loadingMore);
  faults().failNext("GET", QStringLiteral("/audit-logs"), 500, QStringLiteral("server_error"));
  runTask(activity().refresh());
  ASSERT_NE(shown(), nullptr);
  EXPECT_FALSE(activity().value().hasError());
  EXPECT_EQ(shown()->items.size(), 50);
}

// An absent or null optional field reads as empty, while a present one of the wrong JSON kind
// throws instead of passing for absent.
TEST(AuditEntryReading, AWrongKindAnywhereFailsAndPresentValuesAreKept) {
  const Json good = Json::parse(R"({"id":"al-1","action":"product.updated","entity":"product",
    "entity_id":"p1","actor_id":"u1","actor_role":"manager","branch_id":null,
    "before":{"price":100,"name":"Tea"},"after":{},"ip":"","created_at":"2026-01-02T03:04:05.123456Z"})");
  const AuditEntry entry = AuditEntry::fromJson(good);
  EXPECT_EQ(entry.createdAt(), DateTime::utc(2026, 1, 2, 3, 4, 5, 123456));
  // The price comes before the name as in the source text, so Json has to keep insertion order;
  // sorted keys would put the name first.
  EXPECT_EQ(entry.before()->dump(), R"({"price":100,"name":"Tea"})");
  EXPECT_EQ(entry.branchId(), std::nullopt);
  EXPECT_TRUE(entry.hasDetails());
  EXPECT_TRUE(entry.hasRawData());

  const AuditEntry bare = AuditEntry::fromJson(Json::parse(
      R"({"id":"al-2","created_at":"2026-01-02T03:04:05Z","before":{},"ip":"1.2.3.4"})"));
  EXPECT_EQ(bare.action(), QString());
  EXPECT_EQ(bare.actorId(), std::nullopt);
  EXPECT_TRUE(bare.hasDetails());  // the address alone
  EXPECT_FALSE(bare.hasRawData());

  // The first four break the required id and created_at, the rest give an optional field the wrong
  // kind. The string "{}" is refused although its content looks like an object.
  const char *broken[] = {
      R"({"id":5,"created_at":"2026-01-02T03:04:05Z"})",
      R"({"created_at":"2026-01-02T03:04:05Z"})",
      R"({"id":"a"})",
      R"({"id":"a","created_at":"yesterday"})",
      R"({"id":"a","created_at":"2026-01-02T03:04:05Z","before":"{}"})",
      R"({"id":"a","created_at":"2026-01-02T03:04:05Z","after":[]})",
      R"({"id":"a","created_at":"2026-01-02T03:04:05Z","entity":7})",
      R"({"id":"a","created_at":"2026-01-02T03:04:05Z","actor_id":7})",
  };
  for (const char *text : broken)
    EXPECT_THROW(AuditEntry::fromJson(Json::parse(text)), ModelReadError) << text;
}

TEST_F(ActivityDataTest, StaffListNamesTheCompanysAccounts) {
  StaffListNotifier &staff = scope.read<StaffListNotifier>();
  ASSERT_TRUE(waitUntil([&] { return staff.value().hasValue(); }));
  const QList<StaffMember> &members = *staff.value().valueOrNull();
  ASSERT_GE(members.size(), 6);
  EXPECT_EQ(members[0].id(), "u-owner");
  EXPECT_EQ(members[0].name(), "Olivia Owner");
  // A failed refresh keeps the list.
  faults().failNext("GET", QStringLiteral("/staff"), 500, QStringLiteral("server_error"));
  runTask(staff.refresh());
  EXPECT_TRUE(staff.value().hasValue());
  EXPECT_FALSE(staff.value().hasError());
}

}  // namespace
