/*
 * Tests a table's cart against a test server, from the rules for editing a line to what happens
 * when sending an order goes wrong. Each send carries an idempotency key, and the central question
 * is when that key must survive: an order that may already stand on the server is retried under
 * the same key, while a refused one gets a new key. The tests compare three views of a send: the
 * cart's state, the keys in the server's request log and the quantities on the server's bill.
 * Faults are armed before the send they are meant for.
 */
#include "features/bill/bill_family.h"
#include "features/order/cart_family.h"

#include "models/print_to.h"
#include "printers.h"
#include "run_task.h"
#include "table_session_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// Builds a product on the client side only. With no value for available the field stays unset,
// which is different from false, the sold-out case.
Product makeProduct(const QString &id, qint64 price, bool active = true,
                    std::optional<bool> available = std::nullopt) {
  Product::Fields fields;
  fields.id = id;
  fields.price = price;
  fields.isActive = active;
  fields.isAvailable = available;
  return Product(fields);
}

class CartNotifierTest : public TableSessionFixture {
 protected:
  CartNotifier &cart() { return scope.read<CartFamily>().of(kTable); }
  // Read from the server's request log, one entry per order request in order of arrival. A request
  // without a key counts as an empty string, and clearing the log restarts the list.
  std::vector<std::string> keysSent() {
    std::vector<std::string> keys;
    for (const auto &entry :
         server.requestLog().matching("POST", QStringLiteral("/tables/%1/orders").arg(kTable)))
      keys.push_back(entry.body.value("idempotency_key", ""));
    return keys;
  }
  // The quantities of the bill's lines by product, as the server holds them.
  std::map<std::string, qint64> serverLines() {
    const Json answer = runTask(side->get(QStringLiteral("/tables/%1/session").arg(kTable)));
    std::map<std::string, qint64> lines;
    // A table without an open session gives an empty map, in which looking up a product yields 0.
    if (answer["session"].is_null()) return lines;
    // Quantities are summed because one product may stand on several lines: an espresso order of 2
    // and a later one of 1 read as 3.
    for (const Json &item : answer["session"]["items"])
      lines[item["product_id"].get<std::string>()] += item["quantity"].get<qint64>();
    return lines;
  }
  // Loses the answer of the next send after the server placed it.
  std::optional<AppError> sendWithLostAnswer() {
    server.faults().dropAfterCommit("POST", QStringLiteral("/tables/*/orders"), -1);
    auto error = runTask(cart().send(kBranch));
    // Lifted before returning, so the caller's next send gets its answer.
    server.faults().clear();
    return error;
  }
};

TEST_F(CartNotifierTest, EditsKeepTheRulesOfACartLine) {
  CartNotifier &c = cart();
  c.add(makeProduct("p-off", 100, false));
  c.add(makeProduct("p-sold-out", 100, true, false));
  EXPECT_TRUE(c.value().lines().isEmpty());

  const Product tea = makeProduct("p-tea", 300);
  const Product cake = makeProduct("p-cake", 900);
  c.add(tea);
  c.add(cake);
  // Adding a product again raises its line and does not move it: tea stays first with 2, and the
  // count of 3 is units, not lines.
  c.add(tea);
  EXPECT_EQ(c.value().lines().entries().front().first, QStringLiteral("p-tea"));
  EXPECT_EQ(c.value().count(), 3);
  EXPECT_EQ(c.value().total(), 2 * 300 + 900);

  // Quantities are capped at 99, both when set directly and when one more is added at the limit.
  c.setQuantity("p-tea", 150);
  EXPECT_EQ(c.value().quantityOf("p-tea"), 99);
  c.add(tea);
  EXPECT_EQ(c.value().quantityOf("p-tea"), 99);

  c.setNote("p-cake", "  warm  ");
  EXPECT_EQ(c.value().lines().find("p-cake")->note(), QStringLiteral("warm"));
  c.setNote("p-cake", "   ");
  EXPECT_TRUE(c.value().lines().find("p-cake")->note().isEmpty());

  // A quantity below one removes the line, so only the cake is left.
  c.setQuantity("p-tea", -1);
  EXPECT_EQ(c.value().quantityOf("p-tea"), 0);
  EXPECT_EQ(c.value().lines().size(), 1);
  // One cart per table: asking again hands out the same cart, another table has its own.
  CartFamily &family = scope.read<CartFamily>();
  EXPECT_EQ(&family.of(kTable), &c);
  EXPECT_NE(&family.of("t-h2"), &c);
  EXPECT_TRUE(family.of("t-h2").value().lines().isEmpty());
}

TEST_F(CartNotifierTest, SuccessfulSendEmptiesTheCartAndHandsTheBillOver) {
  CartNotifier &c = cart();
  c.add(product("p-espresso"));
  c.add(product("p-espresso"));
  c.setNote("p-espresso", "strong");
  // The task yields an optional error; an empty one means the send succeeded.
  ASSERT_FALSE(runTask(c.send(kBranch)));

  // Equality with a fresh state covers the lines, the pending key and the sending flag together.
  EXPECT_EQ(c.value(), CartState());
  EXPECT_EQ(serverLines(), (std::map<std::string, qint64>{{"p-espresso", 2}}));
  BillNotifier *bill = scope.read<BillFamily>().find(kTable);
  ASSERT_NE(bill, nullptr);
  ASSERT_TRUE(bill->heldBill().has_value());
  EXPECT_EQ(bill->heldBill()->items().size(), 1);
  EXPECT_EQ(bill->heldBill()->items().front().note(), QStringLiteral("strong"));
  EXPECT_EQ(tablesRefreshed, QStringList{kBranch});
  EXPECT_FALSE(runTask(c.send(kBranch)));  // nothing left to send
  EXPECT_EQ(keysSent().size(), 1u);
}

TEST_F(CartNotifierTest, LostAnswerIsReplayedNotDuplicated) {
  CartNotifier &c = cart();
  c.add(product("p-espresso"));
  c.add(product("p-espresso"));
  c.add(product("p-latte"));

  const auto lost = sendWithLostAnswer();
  ASSERT_TRUE(lost && lost->is<NetworkError>()) << (lost ? lost->toString().toStdString() : "");
  ASSERT_TRUE(c.value().pendingKey().has_value());
  EXPECT_FALSE(c.value().sending());
  EXPECT_EQ(c.value().count(), 3);  // the waiter still sees what may not have gone

  // Meanwhile the waiter adds one espresso and a cake.
  c.add(product("p-espresso"));
  c.add(product("p-simit"));
  // The retry repeats the first attempt's content, not the cart as it is now. Espresso has grown
  // to 3, but 2 were already sent, so 1 remains; latte drops out with 1 - 1 = 0, and simit stays
  // whole.
  ASSERT_FALSE(runTask(c.send(kBranch)));

  const std::vector<std::string> keys = keysSent();
  // Two sends make at least two requests; more are accepted as long as they all carry the same
  // key.
  ASSERT_GE(keys.size(), 2u);
  for (const std::string &key : keys) EXPECT_EQ(key, keys.front());
  EXPECT_EQ(serverLines(), (std::map<std::string, qint64>{{"p-espresso", 2}, {"p-latte", 1}}));
  // Only what was added after the first attempt is left to send.
  ASSERT_EQ(c.value().lines().size(), 2);
  EXPECT_EQ(c.value().quantityOf("p-espresso"), 1);
  EXPECT_EQ(c.value().quantityOf("p-simit"), 1);
  EXPECT_FALSE(c.value().pendingKey().has_value());

  // The remainder is a new order and needs a new key; under the old one it would be taken for a
  // repeat of the first.
  ASSERT_FALSE(runTask(c.send(kBranch)));
  EXPECT_NE(keysSent().back(), keys.front());
  EXPECT_EQ(serverLines(),
            (std::map<std::string, qint64>{{"p-espresso", 3}, {"p-latte", 1}, {"p-simit", 1}}));
}

// Failures after which the order may stand on the server: the retry must carry the same key.
TEST_F(CartNotifierTest, EveryFailureThatMayHavePlacedTheOrderKeepsTheKey) {
  const QString orders = QStringLiteral("/tables/*/orders");
  struct Case {
    const char *name;
    std::function<void()> arm;
  };
  // Each fault is wrapped in a function so that it is armed only in its own round. Armed while the
  // table is built, they would all be waiting for the first order.
  const std::vector<Case> cases = {
      {"still in progress",
       [&] {
         server.faults().failNext("POST", orders, 409, QStringLiteral("request_in_progress"));
       }},
      {"gateway error after the order was placed",
       [&] {
         server.faults().answerAfterCommit("POST", orders,
                                           HttpReply::error(502, QStringLiteral("bad_gateway")));
       }},
      {"gateway timeout after the order was placed",
       [&] {
         server.faults().answerAfterCommit(
             "POST", orders, HttpReply::error(504, QStringLiteral("gateway_timeout")));
       }},
      {"server error after the order was placed",
       [&] {
         server.faults().answerAfterCommit("POST", orders,
                                           HttpReply::error(500, QStringLiteral("internal")));
       }},
      {"unreadable answer after the order was placed",
       [&] {
         server.faults().answerAfterCommit(
             "POST", orders, HttpReply::raw(200, "application/json", "<html>proxy</html>"));
       }},
  };
  CartNotifier &c = cart();
  for (const Case &each : cases) {
    SCOPED_TRACE(each.name);
    // The rounds share one table and its bill grows with each, so only the increase over this
    // value shows whether the order was placed once.
    const qint64 before = serverLines()["p-espresso"];
    server.requestLog().clear();
    c.add(product("p-espresso"));
    each.arm();
    const auto failed = runTask(c.send(kBranch));
    ASSERT_TRUE(failed.has_value());
    ASSERT_TRUE(c.value().pendingKey().has_value());

    ASSERT_FALSE(runTask(c.send(kBranch)));
    const std::vector<std::string> keys = keysSent();
    // One request per send: after these failures the client reports the error and leaves the retry
    // to the caller.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_TRUE(c.value().lines().isEmpty());
    EXPECT_EQ(serverLines()["p-espresso"], before + 1) << "placed once";
  }
}

// A definite refusal means nothing was placed, so the key is dropped while the line stays in the
// cart. The products of the branch are invalidated once, since the cart was filled from an
// outdated list.
TEST_F(CartNotifierTest, RefusedOrderTakesANewKeyAndReloadsTheBranchProducts) {
  CartNotifier &c = cart();
  c.add(product("p-espresso"));
  server.faults().failNext("POST", QStringLiteral("/tables/*/orders"), 409,
                           QStringLiteral("product_unavailable"));
  const auto refused = runTask(c.send(kBranch));
  ASSERT_TRUE(refused.has_value());
  EXPECT_FALSE(c.value().pendingKey().has_value());
  EXPECT_EQ(c.value().count(), 1);
  EXPECT_EQ(productsInvalidated, QStringList{kBranch});

  ASSERT_FALSE(runTask(c.send(kBranch)));
  const std::vector<std::string> keys = keysSent();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_NE(keys[0], keys[1]);
}

TEST_F(CartNotifierTest, NothingChangesWhileASendIsInFlight) {
  CartNotifier &c = cart();
  c.add(product("p-espresso"));
  proxy->holdNext("POST /v1/tables/t-h1/orders");
  auto sending = c.send(kBranch);
  // The flag is already up when send returns, before the request has been answered; this is what
  // blocks the edits that follow.
  ASSERT_TRUE(c.value().sending());
  c.add(product("p-espresso"));
  c.setQuantity("p-espresso", 5);
  c.setNote("p-espresso", "x");
  // A second send during the first reports no error and makes no request of its own.
  EXPECT_FALSE(runTask(c.send(kBranch)));
  EXPECT_EQ(c.value().quantityOf("p-espresso"), 1);
  EXPECT_TRUE(c.value().lines().find("p-espresso")->note().isEmpty());

  // The request has to reach the proxy before it can be released.
  ASSERT_TRUE(waitUntil([&] { return proxy->holding(); }));
  proxy->release();
  EXPECT_FALSE(runTask(std::move(sending)));
  EXPECT_EQ(keysSent().size(), 1u);
}

TEST(CartLinesBeyondSnapshot, KeepOnlyWhatWasAddedAfterTheFirstAttempt) {
  auto lineOf = [](const char *id, qint64 quantity) {
    return CartLine({makeProduct(id, 100), quantity, QStringLiteral("n")});
  };
  OrderedMap<CartLine> snapshot;
  snapshot.insert("p-a", lineOf("p-a", 2));
  snapshot.insert("p-b", lineOf("p-b", 1));
  OrderedMap<CartLine> now;
  now.insert("p-a", lineOf("p-a", 3));
  now.insert("p-b", lineOf("p-b", 1));
  now.insert("p-c", lineOf("p-c", 4));

  // Only the surplus is kept: p-a leaves 3 - 2 = 1, p-b leaves nothing and disappears, and p-c is
  // not in the snapshot and stays at 4. Order and notes follow the current cart.
  const OrderedMap<CartLine> left = CartNotifier::linesBeyondSnapshot(now, snapshot);
  ASSERT_EQ(left.size(), 2);
  EXPECT_EQ(left.entries()[0].second, lineOf("p-a", 1));
  EXPECT_EQ(left.entries()[1].second, lineOf("p-c", 4));
}

}  // namespace
