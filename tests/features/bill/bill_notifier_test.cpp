/*
 * Runs the bill state of one table against a live development server and checks which bill it
 * shows when replies, live events and actions overlap. Cases load the bill through loadedBill(),
 * then change the table through the notifier itself or through the fixture's side client, which
 * plays a second device. The order of replies is forced by holding a finished answer in the proxy
 * or by delaying a request on the server. Since updates arrive asynchronously, conditions are
 * polled with waitUntil, and the server's request log shows how many reads an event caused.
 */
#include "features/bill/bill_family.h"
#include "features/bill/last_closed_bill_notifier.h"
#include "features/order/cart_family.h"

#include "printers.h"
#include "run_task.h"
#include "table_session_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

class BillNotifierTest : public TableSessionFixture {
 protected:
  // Waits for the first load to finish, which is not the same as having a bill: a free table also
  // counts as loaded, with an empty optional inside. Cases that opened a bill beforehand therefore
  // still wait for showsBill().
  BillNotifier &loadedBill() {
    BillNotifier &bill = scope.read<BillFamily>().of(kTable);
    EXPECT_TRUE(waitUntil([&] { return bill.value().hasValue(); }));
    return bill;
  }
  static bool showsBill(const BillNotifier &bill) { return bill.heldBill().has_value(); }
  // The count includes the first load, so callers compare against a number taken beforehand, not
  // against zero.
  qsizetype sessionReads() {
    return server.requestLog().count("GET", QStringLiteral("/tables/%1/session").arg(kTable));
  }
};

TEST_F(BillNotifierTest, FreeTableLoadsAsNoBill) {
  BillNotifier &bill = loadedBill();
  EXPECT_FALSE(showsBill(bill));
  EXPECT_FALSE(bill.value().hasError());
}

TEST_F(BillNotifierTest, ReloadsAtOnceWhenAnEventNamesItsTable) {
  BillNotifier &bill = loadedBill();
  const qsizetype before = sessionReads();
  // The event carries another branch and lists this table second, so the reload has to come from
  // searching the whole table_ids list, not from the branch or the first entry.
  server.realtime().emitEvent("demo", "order_item.prep_changed", QStringLiteral("b-other"),
                              {{"table_ids", Json::array({"t-x", kTable.toStdString()})}});
  ASSERT_TRUE(waitUntil([&] { return sessionReads() == before + 1; }, std::chrono::seconds(2)));

  // The event for the other table goes out first. If it caused a read as well, the count would end
  // at before + 3 instead of before + 2.
  server.realtime().emitEvent("demo", "table.updated", std::nullopt, {{"table_id", "t-h2"}});
  server.realtime().emitEvent("demo", "order.created", kBranch,
                              {{"table_id", kTable.toStdString()}});
  ASSERT_TRUE(waitUntil([&] { return sessionReads() == before + 2; }, std::chrono::seconds(2)));
  // waitUntil returns as soon as the count is reached, so this pause gives a surplus read time to
  // show up before the exact comparison.
  QTest::qWait(100);
  EXPECT_EQ(sessionReads(), before + 2);  // the other table's event read nothing

  // Changed business settings name no table but change what the bill comes to.
  server.realtime().emitEvent("demo", "settings.changed", std::nullopt, Json::object());
  ASSERT_TRUE(waitUntil([&] { return sessionReads() == before + 3; }, std::chrono::seconds(2)));
  (void)bill;
}

TEST_F(BillNotifierTest, OrderPlacedElsewhereShowsThroughTheLiveRefresh) {
  BillNotifier &bill = loadedBill();
  // The order goes through the side client, so the notifier gets no answer of its own and can
  // learn of the bill only from the live event.
  openBillOn(kTable, QStringLiteral("p-espresso"));
  ASSERT_TRUE(waitUntil([&] { return showsBill(bill); }));
  EXPECT_EQ(bill.heldBill()->items().size(), 1);
}

TEST_F(BillNotifierTest, StaleReplyNeverOverwritesANewerBill) {
  BillNotifier &bill = loadedBill();
  proxy->holdNext("GET /v1/tables/t-h1/session");
  auto first = bill.refresh();  // answered "free table", then held
  ASSERT_TRUE(waitUntil([&] { return proxy->holding(); }));

  openBillOn(kTable, QStringLiteral("p-espresso"));
  // The hold applies to one request only, so this second refresh passes the proxy and brings the
  // new bill while the first reply is still waiting.
  runTask(bill.refresh());
  ASSERT_TRUE(showsBill(bill));

  proxy->release();
  // The old reply must be fully handled before the last check, otherwise the bill would still show
  // merely because nothing had arrived yet.
  runTask(std::move(first));
  EXPECT_TRUE(showsBill(bill));
}

TEST_F(BillNotifierTest, LateDiscountAnswerCannotBringBackAClosedBill) {
  const QString session = openBillOn(kTable, QStringLiteral("p-espresso"), 2);
  BillNotifier &bill = loadedBill();
  ASSERT_TRUE(waitUntil([&] { return showsBill(bill); }));

  // Armed before the discount is sent, because the proxy compares requests as they pass. Once it
  // is holding, the server has applied the 10 percent and only the answer is outstanding.
  proxy->holdNext(QStringLiteral("POST /v1/sessions/%1/discounts").arg(session).toUtf8());
  auto discount = bill.addDiscount(AdjustReason({"regular", ""}), "percent", 10);
  ASSERT_TRUE(waitUntil([&] { return proxy->holding(); }));

  // The payment has to match the total after the discount, which the notifier may not know yet, so
  // it is read from the server on the side connection.
  const Json now = runTask(side->get(QStringLiteral("/sessions/%1").arg(session)));
  const qint64 total = now["total"].get<qint64>();
  const auto closed = runTask(bill.close({Payment({"card", total, std::nullopt, std::nullopt})}));
  ASSERT_FALSE(closed) << closed->toString().toStdString();
  ASSERT_FALSE(showsBill(bill));
  EXPECT_EQ(tablesRefreshed, QStringList{kBranch});

  proxy->release();
  EXPECT_FALSE(runTask(std::move(discount)).has_value());  // the discount itself succeeded
  EXPECT_FALSE(showsBill(bill));
}

TEST_F(BillNotifierTest, ActionAnswerIsShownWhenItArrivesEvenAfterANewerStart) {
  openBillOn(kTable, QStringLiteral("p-espresso"), 2);
  BillNotifier &bill = loadedBill();
  ASSERT_TRUE(waitUntil([&] { return showsBill(bill); }));
  // Opening the bill caused live events of its own. They are read before the delays are set, so
  // that a reload they trigger cannot deliver the bill this case expects from the answers.
  drainEvents();

  // The discount runs on the server after the order the cart sends meanwhile, so its answer
  // is the newest bill; reloads are held back so only the answers can show it.
  server.faults().delay("POST", QStringLiteral("/sessions/*/discounts"),
                        std::chrono::milliseconds(400), 1);
  server.faults().delay("GET", QStringLiteral("/tables/*/session"), std::chrono::seconds(2));
  auto discount = bill.addDiscount(AdjustReason({"regular", ""}), "amount", 500);
  CartNotifier &cart = scope.read<CartFamily>().of(kTable);
  cart.add(product(QStringLiteral("p-latte")));
  ASSERT_FALSE(runTask(cart.send(kBranch)));
  // The cart's answer has already put the second product on the bill, while the discount is still
  // 0 because its request waits 400 ms on the server.
  ASSERT_EQ(bill.heldBill()->items().size(), 2);
  EXPECT_EQ(bill.heldBill()->discountTotal(), 0);

  ASSERT_FALSE(runTask(std::move(discount)).has_value());
  ASSERT_TRUE(showsBill(bill));
  // The discount ran after the order, so its answer holds both changes: 2 items and 500 off.
  // Dropping it for having been started earlier would lose the 500.
  EXPECT_EQ(bill.heldBill()->items().size(), 2);
  EXPECT_EQ(bill.heldBill()->discountTotal(), 500);
  server.faults().clear();
}

TEST_F(BillNotifierTest, ClosedElsewhereOffersTheClosedBillAndReopenBringsItBack) {
  const QString session = openBillOn(kTable, QStringLiteral("p-espresso"));
  BillNotifier &bill = loadedBill();
  auto lastClosed = scope.read<LastClosedBillFamily>().watch(kTable);
  ASSERT_TRUE(waitUntil([&] { return showsBill(bill); }));

  const qint64 total = bill.heldBill()->total();
  runTask(
      side->post(QStringLiteral("/sessions/%1/close").arg(session),
                 Json{{"payments", Json::array({Json{{"method", "cash"}, {"amount", total}}})}}));
  // The close happened on the side client, so both the vanished bill and the offered closed one
  // arrive through the live channel and have to be waited for.
  ASSERT_TRUE(waitUntil([&] { return lastClosed->value().has_value(); }));
  EXPECT_FALSE(showsBill(bill));
  EXPECT_EQ(lastClosed->value()->id(), session);

  const auto reopened = runTask(bill.reopen(session, "wrong table"));
  ASSERT_FALSE(reopened) << reopened->toString().toStdString();
  // No waiting here: once the reopen has finished, the offer must be gone and the bill back.
  EXPECT_FALSE(lastClosed->value().has_value());
  ASSERT_TRUE(showsBill(bill));
  EXPECT_EQ(bill.heldBill()->id(), session);
  // One entry, from the reopen. The close made elsewhere did not ask for the tables to be
  // refreshed through this link.
  EXPECT_EQ(tablesRefreshed, QStringList{kBranch});
}

TEST_F(BillNotifierTest, ActionsWithoutABillFailWithoutARequest) {
  BillNotifier &bill = loadedBill();
  // Drops the reads of the first load, so that any entry found at the end would come from the two
  // actions.
  server.requestLog().clear();
  const auto discount = runTask(bill.addDiscount(AdjustReason({"regular", ""}), "amount", 100));
  const auto closed = runTask(bill.close({Payment({"cash", 100, std::nullopt, std::nullopt})}));
  ASSERT_TRUE(discount && closed);
  EXPECT_EQ(discount->message(), QStringLiteral("no bill"));
  EXPECT_EQ(closed->message(), QStringLiteral("no bill"));
  EXPECT_TRUE(server.requestLog().entries().empty());
}

TEST_F(BillNotifierTest, FailedActionAndFailedRefreshKeepTheBillShown) {
  openBillOn(kTable, QStringLiteral("p-espresso"));
  BillNotifier &bill = loadedBill();
  ASSERT_TRUE(waitUntil([&] { return showsBill(bill); }));
  // A copy, so the later comparison covers the whole content even if the notifier replaces the
  // bill it holds.
  const Bill shown = *bill.heldBill();

  // The refusal comes from the injected 409, not from the 90 percent asked for below.
  server.faults().failNext("POST", QStringLiteral("/sessions/*/discounts"), 409,
                           QStringLiteral("discount_limit"));
  const auto refused = runTask(bill.addDiscount(AdjustReason({"regular", ""}), "percent", 90));
  ASSERT_TRUE(refused.has_value());
  server.faults().failNext("GET", QStringLiteral("/tables/*/session"), 500,
                           QStringLiteral("internal"));
  runTask(bill.refresh());
  ASSERT_TRUE(showsBill(bill));
  EXPECT_EQ(*bill.heldBill(), shown);
  // The failed refresh must not turn the state into an error either, as the older bill is still
  // there to show.
  EXPECT_FALSE(bill.value().hasError());
}

}  // namespace
