/*
 * Checks the audit log: paging, filters, who may read what, and which entries the server writes
 * for its own actions. Entries come either straight from the in-process trail or from real API
 * calls, and are read back through GET /audit-logs, newest first. Tests that compare exact lists
 * clear the trail beforehand, because seeded entries and sign-ins would be counted too. The
 * trail's clock can be replaced, which makes the expected instants predictable.
 */
#include "audit_trail.h"
#include "table_service_fixture.h"

#include <QDateTime>

#include <set>

namespace {

class AuditModuleTest : public TableServiceFixture {
 protected:
  // The query is appended as it stands, so it brings its own question mark; an empty bearer makes
  // the call anonymous.
  WireAnswer logs(const QString &query, const QByteArray &bearer) {
    return api.get(QStringLiteral("/audit-logs") + query, bearer);
  }
  // An instant with an offset holds a plus sign, which a query may turn into a blank. Encoding
  // sends it as %2B, and the colons as %3A.
  static QString encoded(const std::string &text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(text)));
  }
};

TEST_F(AuditModuleTest, PagesByTheLastInstantWithoutSkippingEntriesOfOneMillisecond) {
  server.audit().clear();
  // Every entry falls in the same millisecond; only the microseconds tell them apart.
  server.audit().setClock([] { return qint64(1'765'000'000'123'000); });
  // The clock stands still, in microseconds, so the trail has to move each entry on by one: the
  // 120 entries run from .123000 to .123119. The actors alternate, which gives each of them 60.
  for (int i = 0; i < 120; ++i) {
    AuditRecord record;
    record.action = QStringLiteral("table.updated");
    record.actorId = i % 2 ? QStringLiteral("u-manager") : QStringLiteral("u-owner");
    server.audit().record(QStringLiteral("t-demo"), record);
  }
  std::set<std::string> seen;
  std::vector<size_t> sizes;
  std::string cursor;
  // One round more than there are full or partial pages: 50, 50 and 20 entries, then an empty page
  // that proves the end is reached.
  for (int page = 0; page < 4; ++page) {
    const QString query =
        QStringLiteral("?limit=50") +
        (cursor.empty() ? QString() : QStringLiteral("&before=") + encoded(cursor));
    const WireAnswer answer = logs(query, owner);
    ASSERT_EQ(answer.status, 200) << answer.raw.toStdString();
    const Json &items = answer.body["items"];
    sizes.push_back(items.size());
    if (items.empty()) break;
    // A repeated id makes the insertion fail, which catches overlapping pages; the total of 120
    // below catches skipped entries.
    for (const Json &item : items) EXPECT_TRUE(seen.insert(item["id"].get<std::string>()).second);
    // The bound is exclusive, so the last entry of this page does not open the next. An empty page
    // leaves the loop before this line, and the cursor stays at the oldest entry.
    cursor = items.back()["created_at"].get<std::string>();
  }
  EXPECT_EQ(sizes, (std::vector<size_t>{50, 50, 20, 0}));
  EXPECT_EQ(seen.size(), 120u);
  EXPECT_EQ(cursor, "2025-12-06T05:46:40.123000Z");  // the oldest

  const Json mine = logs(QStringLiteral("?limit=200&actor_id=u-manager"), owner).body["items"];
  ASSERT_EQ(mine.size(), 60u);
  for (const Json &item : mine) EXPECT_EQ(item["actor_id"], "u-manager");
  // The same instant written with an offset pages alike.
  const Json offset =
      logs(QStringLiteral("?before=") + encoded("2025-12-06T07:46:40.123060+02:00"), owner)
          .body["items"];
  // 07:46:40 at +02:00 is 05:46:40 UTC. Sixty entries are older than .123060, the newest at
  // .123059, and a page without a limit holds 50 of them.
  EXPECT_EQ(offset.size(), 50u);
  EXPECT_EQ(offset.front()["created_at"], "2025-12-06T05:46:40.123059Z");
}

TEST_F(AuditModuleTest, NeedsTheAuditRightAndAValidQuery) {
  EXPECT_EQ(logs({}, waiter).errorCode(), "forbidden");
  EXPECT_EQ(logs({}, manager).status, 200);
  // 0 and 201 lie just outside the accepted range, whose upper end of 200 is used by other tests
  // here.
  for (const char *query : {"?limit=abc", "?limit=0", "?limit=201"})
    EXPECT_EQ(logs(QString::fromLatin1(query), owner).errorCode(), "invalid_limit") << query;
  // The second value is a well-formed date and time but names no offset, so it does not fix an
  // instant.
  for (const char *query : {"?before=yesterday", "?before=2025-12-06T05:46:40"})
    EXPECT_EQ(logs(QString::fromLatin1(query), owner).errorCode(), "invalid_before") << query;
  EXPECT_EQ(logs({}, {}).status, 401);
}

TEST_F(AuditModuleTest, AMemberOfOneBranchReadsItsBranchAndTheCompanyOnly) {
  server.audit().clear();
  // A record without a branch concerns the whole company. The order of the calls below is the
  // order in time, so the three closings at the terrace are the newest.
  const auto add = [&](const char *action, std::optional<QString> branch) {
    AuditRecord record;
    record.action = QString::fromLatin1(action);
    record.actorId = QStringLiteral("u-owner");
    record.branchId = std::move(branch);
    server.audit().record(QStringLiteral("t-demo"), record);
  };
  add("table.created", QStringLiteral("b-hall"));
  add("settings.changed", std::nullopt);
  for (int i = 0; i < 3; ++i) add("session.closed", QStringLiteral("b-terrace"));
  // Narrows the manager to one branch directly in the store, without a new sign-in, so the log has
  // to go by the account as it is now.
  server.store().user(QStringLiteral("t-demo"), QStringLiteral("u-manager"))->branchIds = {
      QStringLiteral("b-hall")};

  const auto actions = [&](const QString &query, const QByteArray &bearer) {
    const WireAnswer answer = logs(query, bearer);
    std::vector<std::string> seen;
    for (const Json &item : answer.body["items"]) seen.push_back(item["action"]);
    return seen;
  };
  // The page is filled from what the reader may see, not cut short by what is hidden.
  EXPECT_EQ(actions(QStringLiteral("?limit=2"), manager),
            (std::vector<std::string>{"settings.changed", "table.created"}));
  // The owner sees all five: one of the hall, one of the company and three of the terrace.
  EXPECT_EQ(actions(QStringLiteral("?limit=50"), owner).size(), 5u);
}

TEST_F(AuditModuleTest, TheServersOwnWritesAreLoggedNewestFirstWithTheirValues) {
  server.audit().clear();
  // This failed sign-in is the older of the two expected entries, so it is found at index 1, after
  // the new table.
  EXPECT_EQ(
      api.post(QStringLiteral("/auth/login"), loginBody(kWaiterEmail, "not-the-password")).status,
      401);
  const WireAnswer created = api.post(QStringLiteral("/branches/b-hall/tables"),
                                      Json{{"name", "Salon 9"}, {"area", "Salon"}}, manager);
  ASSERT_EQ(created.status, 201);
  const Json items = logs({}, owner).body["items"];
  ASSERT_EQ(items.size(), 2u);
  const Json &table = items[0];
  EXPECT_EQ(table["action"], "table.created");
  EXPECT_EQ(table["entity"], "table");
  EXPECT_EQ(table["entity_id"], created.body["id"]);
  EXPECT_EQ(table["actor_id"], "u-manager");
  EXPECT_EQ(table["actor_role"], "manager");
  EXPECT_EQ(table["branch_id"], "b-hall");
  EXPECT_TRUE(table["before"].is_null());
  // Comparing the text also checks the order of the keys and that an unset capacity is kept as
  // null.
  EXPECT_EQ(table["after"].dump(),
            R"({"name":"Salon 9","area":"Salon","capacity":null,"is_active":true})");
  EXPECT_EQ(table["ip"], "127.0.0.1");
  const Json &failed = items[1];
  EXPECT_EQ(failed["action"], "auth.login_failed");
  // The address belongs to a known account, so the entry names that account although nobody got
  // in.
  EXPECT_EQ(failed["actor_id"], "u-waiter");
  EXPECT_TRUE(failed["branch_id"].is_null());

  // A closed bill keeps its payments under "after"; the seed is back after a reset.
  const std::string bill = openBill(QStringLiteral("t-h2"), {line("p-latte", 1)});
  ASSERT_EQ(close(waiter, bill, Json{{"payments", Json::array({pay("cash", kLatte)})}}).status,
            200);
  const Json closed = logs(QStringLiteral("?limit=1"), owner).body["items"][0];
  EXPECT_EQ(closed["action"], "session.closed");
  EXPECT_EQ(closed["after"]["payments"].dump(), R"([{"method":"cash","amount":11000}])");
  EXPECT_EQ(closed["after"]["total"], kLatte);
  ASSERT_TRUE(server.reset());
  // The owner signs in anew after the reset, and this sign-in is itself logged as the newest
  // entry, ahead of the seeded ones.
  const QByteArray again = signIn("owner@demo.example", "owner-demo-pass").access;
  const Json seeded = logs(QStringLiteral("?limit=200"), again).body["items"];
  ASSERT_GE(seeded.size(), 10u);
  EXPECT_EQ(seeded[0]["action"], "auth.login");
  EXPECT_EQ(seeded[0]["actor_id"], "u-owner");
}

TEST_F(AuditModuleTest, ANewProductAndAnOrderAreLoggedOnceAndAReplayedOrderIsNotLoggedAgain) {
  server.audit().clear();
  const WireAnswer product =
      api.post(QStringLiteral("/products"),
               Json{{"category_id", "c-coffee"}, {"name", "Mocha"}, {"price", 1250}}, manager);
  ASSERT_EQ(product.status, 201) << product.raw.toStdString();
  // Both attempts carry the same key, so the second is a replay. It succeeds as well, hence the
  // loose check for a status below 300, but must add no entry.
  for (int attempt = 0; attempt < 2; ++attempt)
    ASSERT_LT(order(waiter, QStringLiteral("t-h2"), {line("p-latte", 2), line("p-simit", 1)},
                    "audit-once")
                  .status,
              300);
  const Json items = logs({}, owner).body["items"];
  ASSERT_EQ(items.size(), 2u) << items.dump();
  const Json &placed = items[0];
  EXPECT_EQ(placed["action"], "order.created");
  EXPECT_EQ(placed["actor_id"], "u-waiter");
  EXPECT_EQ(placed["branch_id"], "b-hall");
  EXPECT_EQ(placed["after"]["table_id"], "t-h2");
  // Counts the lines of the order, not the pieces: two lattes and one simit are three pieces on
  // two lines.
  EXPECT_EQ(placed["after"]["items"], 2);
  const Json &added = items[1];
  EXPECT_EQ(added["action"], "product.created");
  EXPECT_EQ(added["entity_id"], product.body["id"]);
  EXPECT_EQ(added["actor_id"], "u-manager");
  EXPECT_TRUE(added["branch_id"].is_null());
  EXPECT_EQ(added["after"].dump(), R"({"name":"Mocha","category_id":"c-coffee","price":1250})");
}

// Early in the day the seed's entries of later today are not in the future, so what happens now
// is logged at the time it happens.
TEST_F(AuditModuleTest, NewEntriesCarryTheirOwnTimeWhateverTheSeedSaysOfLaterToday) {
  // Half past midnight today in local time, turned from milliseconds into the microseconds of the
  // trail's clock.
  const qint64 early = QDateTime(QDate::currentDate(), QTime(0, 30)).toMSecsSinceEpoch() * 1000;
  server.audit().setClock([early] { return early; });
  // The clock is set before the reset, so both the seeding and the sign-in after it happen at that
  // early hour.
  ASSERT_TRUE(server.reset());
  const QByteArray access = signIn("owner@demo.example", "owner-demo-pass").access;
  const Json items = logs(QStringLiteral("?limit=200"), access).body["items"];
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0]["action"], "auth.login");
  for (const Json &item : items) {
    const std::optional<qint64> at =
        AuditTrail::parseIso(QString::fromStdString(item["created_at"].get<std::string>()));
    ASSERT_TRUE(at) << item.dump();
    // The limit is one second in microseconds, which leaves room for entries that are moved on by
    // single microseconds to stay distinct.
    EXPECT_LT(*at - early, 1'000'000) << "not after the present: " << item.dump();
  }
}

}  // namespace
