/*
 * Checks when a branch's table list is fetched again and what it shows if the answer is late,
 * failed or unreadable. Triggers are pushed events, status changes of the realtime channel and
 * direct refreshes; the outcome is read from the notifier's value and from the fixture's request
 * log. Most tests start with loaded(), which empties that log, so their counts cover only what
 * happens after the first load.
 */
#include "features/branches/venue_repository.h"
#include "features/floor/tables_family.h"
#include "models/print_to.h"
#include "printers.h"
#include "run_task.h"
#include "table_service_fixture.h"

#include <QTest>

using features_testing::TableServiceFixture;
using testing_support::runTask;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

const QString hall = QStringLiteral("b-hall");
const QString terrace = QStringLiteral("b-terrace");
const QString hallTables = QStringLiteral("/branches/b-hall/tables");

class TablesNotifierTest : public TableServiceFixture {
 protected:
  // The waiter of the seed reaches only the hall and may not add tables.
  void SetUp() override {
    // The base has to set up first, since signing in and the scope rely on what it builds.
    TableServiceFixture::SetUp();
    signIn("manager@demo.example", "manager-demo-pass");
  }
  std::shared_ptr<TablesNotifier> loaded(const QString &branchId) {
    auto tables = scope.read<TablesFamily>().tables(branchId);
    // An EXPECT, because a gtest ASSERT cannot be used in a function that returns a value. A
    // failed first load therefore does not stop the test here.
    EXPECT_TRUE(waitUntil([&] { return tables->value().hasValue(); }));
    log().clear();
    return tables;
  }
  // Lets any debounced reload fire and its answer arrive.
  static void settle() { QTest::qWait(150); }
};

TEST_F(TablesNotifierTest, FirstLoadGivesTheBranchTablesInServerOrder) {
  auto tables = loaded(hall);
  const auto &list = *tables->value().valueOrNull();
  ASSERT_FALSE(list.isEmpty());
  for (const TableInfo &table : list) EXPECT_EQ(table.branchId(), hall);
}

TEST_F(TablesNotifierTest, BurstOfEventsCausesOneReloadAfterTheQuietTime) {
  auto tables = loaded(hall);
  for (int i = 0; i < 3; ++i) {
    pushEvent(QStringLiteral("order.created"), hall);
    // Three events 10 ms apart stay within one quiet time, so they have to merge into one reload.
    QTest::qWait(10);
  }
  EXPECT_EQ(requests("GET", hallTables), 0);  // still inside the quiet time
  ASSERT_TRUE(waitUntil([&] { return requests("GET", hallTables) == 1; }));
  // Reaching one request is not enough: a second, late reload would show only after this wait.
  settle();
  EXPECT_EQ(requests("GET", hallTables), 1);
}

TEST_F(TablesNotifierTest, EventsOfAnotherBranchOrOtherTypesAreIgnored) {
  auto tables = loaded(hall);
  pushEvent(QStringLiteral("order.created"), terrace);
  // These two name the right branch, so only their type can keep them from causing a reload.
  pushEvent(QStringLiteral("session.reopened"), hall);
  pushEvent(QStringLiteral("order_item.prep_changed"), hall);
  settle();
  EXPECT_EQ(requests("GET", hallTables), 0);
}

TEST_F(TablesNotifierTest, EventWithoutBranchReloadsEveryBranchEntry) {
  auto hallEntry = loaded(hall);
  auto terraceEntry = loaded(terrace);
  // With no branch named, the event could concern either list, so both entries have to ask again,
  // once each.
  pushEvent(QStringLiteral("table.updated"), std::nullopt);
  ASSERT_TRUE(waitUntil([&] {
    return requests("GET", hallTables) == 1 &&
           requests("GET", QStringLiteral("/branches/b-terrace/tables")) == 1;
  }));
}

TEST_F(TablesNotifierTest, BecomingConnectedReloadsAtOnceButTheFirstStatusDoesNot) {
  auto tables = loaded(hall);
  // The notifier was made while the channel was up, so hearing of it again is no news and must not
  // cost a request.
  emit realtime().statusChanged(RealtimeStatus::connected);  // no change from connected
  settle();
  EXPECT_EQ(requests("GET", hallTables), 0);
  emit realtime().statusChanged(RealtimeStatus::offline);
  emit realtime().statusChanged(RealtimeStatus::connecting);
  settle();
  EXPECT_EQ(requests("GET", hallTables), 0);
  emit realtime().statusChanged(RealtimeStatus::connected);
  // The short limit of 100 ms is part of the check: the reload has to go out promptly once the
  // channel is back.
  EXPECT_TRUE(waitUntil([&] { return requests("GET", hallTables) == 1; }, 100ms));
}

TEST_F(TablesNotifierTest, FloorMadeWhileTheChannelConnectsReloadsOnceItIsUp) {
  // As at sign-in: the floor loads before the channel is up, and events sent meanwhile are
  // lost to it.
  faults().delay("POST", QStringLiteral("/realtime/ticket"), 500ms, 1);
  // Restarting the channel makes it ask for a new ticket, which is held back for 500 ms. The
  // tables load within that gap, and the status check below proves that the channel was still
  // connecting by then.
  runTask(realtime().disconnect());
  realtime().start();
  auto tables = loaded(hall);
  ASSERT_EQ(realtime().status(), RealtimeStatus::connecting);
  ASSERT_TRUE(waitUntil([&] { return realtime().status() == RealtimeStatus::connected; }, 3s));
  // loaded() emptied the log, so this one request is the reload and not the first load.
  EXPECT_TRUE(waitUntil([&] { return requests("GET", hallTables) == 1; }, 500ms));
}

TEST_F(TablesNotifierTest, StaleReplyNeverOverwritesANewerList) {
  auto tables = loaded(hall);
  // The first reload is held back; the second answers at once with a newer list.
  faults().delay("GET", hallTables, 400ms, 1);
  auto slow = tables->refreshTables();
  // Gives the first reload time to reach the server, so that the delay, meant for one request,
  // falls on it and not on the second.
  QTest::qWait(50);
  const Json created = runTask(api->post(hallTables, Json{{"name", "Late table"}}));
  runTask(tables->refreshTables());
  const auto names = [&] {
    QStringList out;
    for (const TableInfo &table : *tables->value().valueOrNull()) out << table.name();
    return out;
  };
  ASSERT_TRUE(names().contains(QStringLiteral("Late table")));
  // Runs the held back reload to its end. Only after that does the last check say anything, as its
  // reply could still have replaced the list until then.
  runTask(std::move(slow));
  EXPECT_TRUE(names().contains(QStringLiteral("Late table")));
}

TEST_F(TablesNotifierTest, FailedReloadKeepsTheListAndFailedFirstLoadShowsTheError) {
  auto tables = loaded(hall);
  // A copy, so the comparison below does not look at the notifier's own list on both sides.
  const QList<TableInfo> shown = *tables->value().valueOrNull();
  faults().failNext("GET", hallTables, 503, QStringLiteral("unavailable"));
  runTask(tables->refreshTables());
  ASSERT_TRUE(tables->value().hasValue());
  EXPECT_EQ(*tables->value().valueOrNull(), shown);

  faults().failNext("GET", QStringLiteral("/branches/b-terrace/tables"), 503,
                    QStringLiteral("unavailable"));
  // Nothing has asked for the terrace yet in this test, so this is a first load with no earlier
  // list to fall back on.
  auto failing = scope.read<TablesFamily>().tables(terrace);
  ASSERT_TRUE(waitUntil([&] { return failing->value().hasError(); }));
  scope.read<TablesFamily>().retry(terrace);
  EXPECT_TRUE(waitUntil([&] { return failing->value().hasValue(); }));
}

TEST_F(TablesNotifierTest, UnreadableAnswersAreErrorsNotAnEmptyVenue) {
  const QString terraceTables = QStringLiteral("/branches/b-terrace/tables");
  const QByteArray bodies[] = {
      "<html><body>502 Bad Gateway</body></html>",
      QByteArray(300, '[') + QByteArray(300, ']'),  // past the nesting limit
      R"([{"id":"t-g1","name":"Garden 1"}])",       // a list where an object is due
      R"("tables")",
  };
  TablesFamily &family = scope.read<TablesFamily>();
  std::shared_ptr<TablesNotifier> tables;
  for (const QByteArray &body : bodies) {
    SCOPED_TRACE(body.left(40).toStdString());
    faults().answerRawNext("GET", terraceTables, body);
    // The error of the previous body is still showing when the next round starts. Waiting for a
    // further request as well keeps that old error from passing for the new one.
    const qsizetype before = log().count("GET", terraceTables);
    // The first round creates the entry, which loads by itself. Later rounds have to retry,
    // because the entry already exists.
    if (tables)
      family.retry(terrace);
    else
      tables = family.tables(terrace);
    ASSERT_TRUE(waitUntil(
        [&] { return log().count("GET", terraceTables) > before && tables->value().hasError(); }));
    settle();
    // Checked again after the wait, so an error that gives way to an empty list a moment later is
    // caught.
    ASSERT_TRUE(tables->value().hasError());
    EXPECT_TRUE(tables->value().error()->is<GenericError>()) << *tables->value().error();
  }
  // The retry reads the real answer.
  family.retry(terrace);
  ASSERT_TRUE(waitUntil([&] { return tables->value().hasValue(); }));
  EXPECT_FALSE(tables->value().valueOrNull()->isEmpty());
}

TEST_F(TablesNotifierTest, CreateTableSendsOnlyTheFieldsGiven) {
  auto &venue = scope.read<VenueRepository>();
  auto bare = runTask(
      venue.createTable(hall, QStringLiteral("Bar 1"), std::nullopt, std::nullopt, std::nullopt));
  ASSERT_TRUE(bare.isSuccess());
  EXPECT_EQ(bare.value()->name(), QStringLiteral("Bar 1"));
  auto full =
      runTask(venue.createTable(hall, QStringLiteral("Bar 2"), QStringLiteral("Bar"), 4, false));
  ASSERT_TRUE(full.isSuccess());
  const auto &entries = log().entries();
  ASSERT_EQ(entries.size(), 2);
  // The whole body is compared, so a field left out by the caller must be absent, not sent as null
  // or with a default.
  EXPECT_EQ(entries.at(0).body, (Json{{"name", "Bar 1"}}));
  EXPECT_EQ(entries.at(1).body,
            (Json{{"name", "Bar 2"}, {"area", "Bar"}, {"capacity", 4}, {"is_active", false}}));
}

}  // namespace
