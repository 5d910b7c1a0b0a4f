/*
 * Checks receivables below the screen: how JSON becomes a Receivable, what body a collection
 * posts, and how the repository and the watched lists behave against the fixture's server. The
 * parsing and body tests need no fixture. The other two take the repository or the list family
 * from the scope and count requests exactly, so a request added to either path changes their
 * numbers.
 */
#include "features/receivables/receivables_family.h"
#include "features/receivables/receivables_repository.h"
#include "models/model_read_error.h"
#include "printers.h"
#include "receivables_fixture.h"
#include "run_task.h"

#include <QTest>

#include <gtest/gtest.h>

using receivables_testing::ReceivablesFixture;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// One JSON text and whether Receivable::fromJson must accept it. The name becomes part of the
// test's name, so it has to be unique and made of letters, digits or underscores.
struct ReadingCase {
  const char *name;
  const char *json;
  bool reads;
};

class ReceivableReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReceivableReading, FailsOnlyOnAMissingIdOrMalformedCollections) {
  const Json json = Json::parse(GetParam().json);
  // EXPECT_THROW also fails on an exception of another type, so an error of the JSON library that
  // escapes unconverted does not pass as a refusal.
  if (GetParam().reads)
    EXPECT_NO_THROW(Receivable::fromJson(json));
  else
    EXPECT_THROW(Receivable::fromJson(json), ModelReadError);
}

// Null collections read like absent ones, but a value that is present must be an array of objects,
// each with a text method and a numeric amount. A single bad entry refuses the whole receivable.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceivableReading,
    ::testing::Values(
        ReadingCase{"OnlyAnId", R"({"id": "r1"})", true},
        ReadingCase{"NoId", R"({"amount": 100})", false},
        ReadingCase{"WellFormedCollections",
                    R"({"id": "r1", "collections": [{"method": "cash", "amount": 250.0}]})", true},
        ReadingCase{"NullCollections", R"({"id": "r1", "collections": null})", true},
        ReadingCase{"CollectionWithoutMethod", R"({"id": "r1", "collections": [{"amount": 5}]})",
                    false},
        ReadingCase{"CollectionWithNumericMethod",
                    R"({"id": "r1", "collections": [{"method": 3, "amount": 5}]})", false},
        ReadingCase{"CollectionWithTextAmount",
                    R"({"id": "r1", "collections": [{"method": "card", "amount": "5"}]})", false},
        ReadingCase{"CollectionThatIsNoObject", R"({"id": "r1", "collections": ["cash"]})", false},
        ReadingCase{"CollectionsAsAnObject", R"({"id": "r1", "collections": {"method": "cash"}})",
                    false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReceivableFields, TakeDefaultsAndReadDatesAndStatusLeniently) {
  const Receivable bare = Receivable::fromJson(Json::parse(R"({"id": "r1"})"));
  EXPECT_EQ(bare.customerName(), "");
  EXPECT_EQ(bare.amount(), 0);
  EXPECT_EQ(bare.outstanding(), 0);
  EXPECT_FALSE(bare.settled());
  EXPECT_EQ(bare.createdAt(), std::nullopt);

  const Receivable full = Receivable::fromJson(Json::parse(R"({
      "id": "r2", "customer_name": "Ayşe", "customer_phone": "555", "note": "friday",
      "table_name": "Salon 1", "amount": 14000, "outstanding": 8975.9, "status": "settled",
      "created_at": "2026-03-05T10:00:00Z", "settled_at": "not a date"})"));
  EXPECT_EQ(full.customerName(), "Ayşe");
  EXPECT_EQ(full.tableName(), "Salon 1");
  // The fraction is dropped, not rounded: 8975.9 reads as 8975, where rounding would give 8976.
  EXPECT_EQ(full.outstanding(), 8975);
  EXPECT_TRUE(full.settled());
  EXPECT_EQ(full.createdAt(), DateTime::utc(2026, 3, 5, 10));
  EXPECT_EQ(full.settledAt(), std::nullopt);  // malformed: none, not a failure

  // Only the text "settled" counts here: open, cancelled and, in the bare case above, a missing
  // status all read as not settled.
  EXPECT_FALSE(Receivable::fromJson(Json::parse(R"({"id": "r3", "status": "open"})")).settled());
  EXPECT_FALSE(
      Receivable::fromJson(Json::parse(R"({"id": "r3", "status": "cancelled"})")).settled());
}

// The comparison is on the dumped text, so it fixes the order of the keys as well as their values,
// and the amount stays a whole number.
TEST(ReceivableCollectBody, SendsMethodThenAmount) {
  EXPECT_EQ(ReceivablesRepository::collectBody(5025, QStringLiteral("meal_voucher")).dump(),
            R"({"method":"meal_voucher","amount":5025})");
}

class ReceivablesDataTest : public ReceivablesFixture {};

TEST_F(ReceivablesDataTest, OnAccountCloseCreatesAReceivableThatCollectionsSettle) {
  const qint64 owed =
      closeOnAccount(QStringLiteral("t-h2"), QStringLiteral("Ayşe"), QStringLiteral("555 01"));
  // The test collects 100 first and needs something left over. With exactly 100 owed, the first
  // collection would already settle the receivable.
  ASSERT_GT(owed, 100);
  ReceivablesRepository &repository = scope.read<ReceivablesRepository>();

  const auto open = runTask(repository.fetchReceivables(kBranch, QStringLiteral("open")));
  ASSERT_TRUE(open.value()) << open.error()->message().toStdString();
  ASSERT_EQ(open.value()->size(), 1);
  const Receivable receivable = open.value()->first();
  EXPECT_EQ(receivable.customerName(), "Ayşe");
  EXPECT_EQ(receivable.customerPhone(), "555 01");
  EXPECT_EQ(receivable.tableName(), "Salon 2");
  EXPECT_EQ(receivable.amount(), owed);
  EXPECT_EQ(receivable.outstanding(), owed);
  EXPECT_TRUE(receivable.createdAt().has_value());
  // Exactly one request is expected because closeOnAccount clears the log after its own order and
  // close.
  const auto sent = log().matching("GET", QStringLiteral("/branches/b-hall/receivables"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("status")), "open");

  // Part of it: still open, less owed.
  const auto part = runTask(repository.collectReceivable(receivable.id(), 100, "card"));
  // The answer to a collection carries the updated receivable, so the new state is read from it
  // without another fetch.
  ASSERT_TRUE(part.value());
  EXPECT_FALSE(part.value()->settled());
  EXPECT_EQ(part.value()->outstanding(), owed - 100);

  // More than is left is the server's refusal too, and changes nothing.
  const auto over = runTask(repository.collectReceivable(receivable.id(), owed, "cash"));
  // Only owed - 100 is left by now, so asking for owed is 100 too much. That nothing changed shows
  // in the next step, where owed - 100 settles it to exactly 0.
  ASSERT_TRUE(over.error());

  // The rest settles it: it moves from the open list to the settled one.
  const auto rest = runTask(repository.collectReceivable(receivable.id(), owed - 100, "cash"));
  ASSERT_TRUE(rest.value());
  EXPECT_TRUE(rest.value()->settled());
  EXPECT_EQ(rest.value()->outstanding(), 0);
  EXPECT_TRUE(rest.value()->settledAt().has_value());
  EXPECT_TRUE(
      runTask(repository.fetchReceivables(kBranch, QStringLiteral("open"))).value()->isEmpty());
  const auto settled = runTask(repository.fetchReceivables(kBranch, QStringLiteral("settled")));
  ASSERT_EQ(settled.value()->size(), 1);
  // The amount keeps the sum first put on account; collections lower only what is outstanding.
  EXPECT_EQ(settled.value()->first().amount(), owed);
}

TEST_F(ReceivablesDataTest, SessionClosedOfAnyBranchReloadsAWatchedList) {
  const QString path = QStringLiteral("/branches/b-hall/receivables");
  ReceivablesFamily &family = scope.read<ReceivablesFamily>();
  // Holding this pointer is what keeps the list watched; the reset further down ends that.
  std::shared_ptr<ReceivablesNotifier> open = family.list(kBranch, QStringLiteral("open"));
  ASSERT_TRUE(waitUntil([&] { return open->value().hasValue(); }));
  ASSERT_EQ(requests("GET", path), 1);

  // This event names the watched branch and goes out before the one that reloads, so a reload
  // caused by it would show as a third request.
  pushEvent(QStringLiteral("order.created"), kBranch);
  // The event names another branch than the list's, and the list must reload all the same.
  pushEvent(QStringLiteral("session.closed"), QStringLiteral("b-terrace"));
  ASSERT_TRUE(waitUntil([&] { return requests("GET", path) == 2; }));
  // The wait above ends as soon as the count is 2; the pause gives a surplus request time to
  // arrive before the count is read again.
  QTest::qWait(50);
  EXPECT_EQ(requests("GET", path), 2);  // the order event reloads nothing

  // Once no one watches a list it is gone: the next watcher loads afresh.
  open.reset();
  std::shared_ptr<ReceivablesNotifier> again = family.list(kBranch, QStringLiteral("open"));
  // Loading, not the earlier value, shows that the same branch and status got a new notifier with
  // nothing carried over.
  EXPECT_TRUE(again->value().isLoading());
  ASSERT_TRUE(waitUntil([&] { return requests("GET", path) == 3; }));
}

}  // namespace
