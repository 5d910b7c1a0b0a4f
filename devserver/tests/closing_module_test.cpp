/*
 * These tests close bills over the API and check what becomes of the money: exact, overpaid and
 * short payments, bills with nothing left to pay, and amounts put on a customer's account. SetUp
 * opens one bill at table t-h2, and its id in sessionId is what the tests close and reopen. A sum
 * on account turns into a receivable, which is then collected in parts until it is settled.
 * Reopening runs the other way: payments are reversed, write-offs undone and untouched receivables
 * cancelled. Refused requests leave the bill or receivable as it was, so one test can try several
 * in a row before the one that succeeds.
 */
#include "table_service_fixture.h"

namespace {

// Wraps the payment lines in the body the close request expects. An empty vector gives an empty
// array, which is how a bill with nothing to pay is closed.
Json payments(std::vector<Json> lines) {
  return {{"payments", Json(std::move(lines))}};
}

const Json kFridayCustomer = {
    {"name", "Ayşe Yılmaz"}, {"phone", "+90 555 000 00 00"}, {"note", "Pays Fridays"}};

class ClosingModuleTest : public TableServiceFixture {
 protected:
  // A bill of 455.00 at Salon 2: a latte and a burger.
  void SetUp() override {
    // The base has to be set up first, because opening the bill already goes through what it
    // prepares.
    TableServiceFixture::SetUp();
    sessionId = openBill(QStringLiteral("t-h2"), {line("p-latte", 1), line("p-burger", 1)});
  }
  static constexpr qint64 kDue = kLatte + kBurger;  // 455.00
  QString path(const char *pattern, const std::string &id) {
    return QString::fromLatin1(pattern).arg(QString::fromStdString(id));
  }
  // Aims at the bill in sessionId, so it is meant for after a close; on an open bill the answer is
  // session_not_closed.
  WireAnswer reopen(const QByteArray &bearer, const char *reason) {
    return api.post(path("/sessions/%1/reopen", sessionId), Json{{"reason", reason}}, bearer);
  }

  // Id of the bill opened in SetUp. Reopening keeps this id, so the same bill can be closed again
  // through it.
  std::string sessionId;
};

TEST_F(ClosingModuleTest, ExactPaymentClosesAndFreesTheTable) {
  EventListener listener(server, api, owner);
  const WireAnswer closed = close(waiter, sessionId, payments({pay("card", kDue)}));
  ASSERT_EQ(closed.status, 200) << closed.raw.toStdString();
  EXPECT_EQ(closed.body["status"], "closed");
  EXPECT_EQ(closed.body["payments"][0]["method"], "card");
  EXPECT_EQ(closed.body["payments"][0]["amount"], kDue);
  EXPECT_TRUE(api.get(QStringLiteral("/tables/t-h2/session"), waiter).body["session"].is_null());
  const Json event = listener.waitFor("session.closed");
  EXPECT_EQ(event["branch_id"], "b-hall");
  EXPECT_EQ(event["data"]["table_id"], "t-h2");
  // The table is free by now, but the bill's id still resolves: a second close is refused for its
  // state.
  EXPECT_EQ(close(waiter, sessionId, payments({pay("card", kDue)})).errorCode(),
            "session_not_open");
}

// 500.00 is handed over for 455.00. The payment is stored as 45500, the 4500 is reported as change
// and none of it counts as a tip, because the body asks for the surplus back as change.
TEST_F(ClosingModuleTest, OverpaidCashIsKeptNetOfTheChange) {
  Json body = payments({pay("cash", 50000)});
  body["overpay"] = "change";
  const WireAnswer closed = close(waiter, sessionId, body);
  EXPECT_EQ(closed.body["payments"][0]["amount"], kDue);
  EXPECT_EQ(closed.body["change"], 50000 - kDue);
  EXPECT_EQ(closed.body["tip"], 0);
}

// 5.00 is missing, and a waiter may close all the same. The gap is recorded as an adjustment of
// kind writeoff, so the bill still accounts for the full sum.
TEST_F(ClosingModuleTest, SmallShortIsWrittenOffWithoutAReason) {
  const WireAnswer closed = close(waiter, sessionId, payments({pay("cash", kDue - 500)}));
  ASSERT_EQ(closed.status, 200) << closed.raw.toStdString();
  EXPECT_EQ(closed.body["writeoff"], 500);
  EXPECT_EQ(closed.body["adjustments"][0]["kind"], "writeoff");
  EXPECT_EQ(closed.body["adjustments"][0]["amount"], 500);
}

// With 20.00 missing, both conditions are tested apart: the manager gives a reason but lacks the
// right, and the owner has the right but first gives no reason. Only the owner with a reason gets
// through.
TEST_F(ClosingModuleTest, LargerShortNeedsTheWriteoffRightAndAReason) {
  Json body = payments({pay("cash", kDue - 2000)});
  body["accept_short"] = {{"reason", "Şikayet"}, {"note", "cold burger"}};
  EXPECT_EQ(close(manager, sessionId, body).errorCode(), "forbidden");
  EXPECT_EQ(close(owner, sessionId, payments({pay("cash", kDue - 2000)})).errorCode(),
            "short_reason_required");
  const WireAnswer closed = close(owner, sessionId, body);
  EXPECT_EQ(closed.status, 200);
  EXPECT_EQ(closed.body["writeoff"], 2000);
  EXPECT_EQ(closed.body["adjustments"][0]["reason"], "Şikayet");
}

TEST_F(ClosingModuleTest, BillWithNothingLeftIsVoided) {
  // Read once before cancelling, as the loop needs the id of each line to build its path.
  const Json opened = bill(sessionId).body;
  for (const char *product : {"p-latte", "p-burger"})
    api.post(QStringLiteral("/order-items/%1/cancel")
                 .arg(QString::fromStdString(lineOf(opened, product))),
             Json{{"reason", "Yanlış giriş"}}, waiter);
  // With both lines cancelled nothing is due, so an empty payment list is accepted and the bill
  // ends as void and not as closed.
  const WireAnswer closed = close(waiter, sessionId, payments({}));
  EXPECT_EQ(closed.status, 200) << closed.raw.toStdString();
  EXPECT_EQ(closed.body["status"], "void");
}

TEST_F(ClosingModuleTest, ClosingNeedsTheRight) {
  EXPECT_EQ(close(kitchen, sessionId, payments({pay("card", kDue)})).status, 403);
}

// Follows 45500 to the end: 5000 is paid in cash and 40500 goes on account. Collecting 10000
// leaves 30500, and collecting exactly that settles the receivable.
TEST_F(ClosingModuleTest, OnAccountBillBecomesAReceivableCollectedInParts) {
  Json onAccount = pay("on_account", kDue - 5000);
  onAccount["customer"] = kFridayCustomer;
  const WireAnswer closed = close(waiter, sessionId, payments({pay("cash", 5000), onAccount}));
  ASSERT_EQ(closed.status, 200) << closed.raw.toStdString();
  // Index 1 is the on-account line, as the answer keeps the order in which the payments were sent.
  EXPECT_EQ(closed.body["payments"][1]["customer"]["name"], "Ayşe Yılmaz");

  WireAnswer open = api.get(QStringLiteral("/branches/b-hall/receivables?status=open"), waiter);
  ASSERT_EQ(open.body["items"].size(), 1u);
  const Json receivable = open.body["items"][0];
  EXPECT_EQ(receivable["customer_name"], "Ayşe Yılmaz");
  EXPECT_EQ(receivable["table_name"], "Salon 2");
  EXPECT_EQ(receivable["amount"], kDue - 5000);
  EXPECT_EQ(receivable["outstanding"], kDue - 5000);
  EXPECT_EQ(receivable["status"], "open");
  const QString collect = QStringLiteral("/receivables/%1/collect")
                              .arg(QString::fromStdString(receivable["id"].get<std::string>()));

  WireAnswer answer = api.post(collect, Json{{"method", "card"}, {"amount", 10000}}, waiter);
  EXPECT_EQ(answer.body["outstanding"], kDue - 15000);
  EXPECT_EQ(answer.body["collections"].size(), 1u);
  // Tries to collect 45500 while 30500 is outstanding. The refusal carries the outstanding sum in
  // its details, so a client can show what may still be collected.
  answer = api.post(collect, Json{{"method", "cash"}, {"amount", kDue}}, waiter);
  EXPECT_EQ(answer.status, 422);
  EXPECT_EQ(answer.errorCode(), "amount_exceeds_outstanding");
  EXPECT_EQ(answer.body["error"]["details"]["outstanding"], kDue - 15000);
  // A debt cannot be collected by putting it on account again.
  EXPECT_EQ(api.post(collect, Json{{"method", "on_account"}, {"amount", 1}}, waiter).errorCode(),
            "invalid_method");
  EXPECT_EQ(api.post(collect, Json{{"method", "cash"}, {"amount", 0}}, waiter).errorCode(),
            "invalid_amount");

  // The refused attempts above took nothing off, so the remaining 30500 is still the exact sum
  // that settles it.
  answer = api.post(collect, Json{{"method", "cash"}, {"amount", kDue - 15000}}, waiter);
  EXPECT_EQ(answer.body["status"], "settled");
  EXPECT_EQ(answer.body["outstanding"], 0);
  EXPECT_FALSE(answer.body["settled_at"].is_null());
  EXPECT_TRUE(api.get(QStringLiteral("/branches/b-hall/receivables?status=open"), waiter)
                  .body["items"]
                  .empty());
  EXPECT_EQ(api.get(QStringLiteral("/branches/b-hall/receivables?status=settled"), waiter)
                .body["items"]
                .size(),
            1u);
  // Even the smallest amount is refused now, and the error names the settled state and not the
  // amount.
  EXPECT_EQ(api.post(collect, Json{{"method", "cash"}, {"amount", 1}}, waiter).errorCode(),
            "receivable_settled");
  EXPECT_EQ(api.get(QStringLiteral("/branches/b-hall/receivables"), kitchen).status, 403);
}

// The bill is closed with 45200 by card and 300 written off. Reopening keeps the original payment
// and adds one of -45200 that points to it by id, so the paid sum returns to zero without erasing
// anything. The write-off adjustment disappears instead, and the total is 45500 again.
TEST_F(ClosingModuleTest, ReopeningReversesThePaymentsAndUndoesTheWriteoff) {
  ASSERT_EQ(close(waiter, sessionId, payments({pay("card", kDue - 300)})).status, 200);
  // Connected after the close, so the events awaited below come from the reopening.
  EventListener listener(server, api, owner);
  EXPECT_EQ(reopen(manager, "wrong table").errorCode(), "forbidden");
  // A reason of blanks only counts as none.
  EXPECT_EQ(reopen(owner, "  ").errorCode(), "reason_required");
  const WireAnswer reopened = reopen(owner, "wrong table");
  ASSERT_EQ(reopened.status, 200) << reopened.raw.toStdString();
  EXPECT_EQ(reopened.body["status"], "open");
  EXPECT_EQ(reopened.body["writeoff"], 0);
  EXPECT_TRUE(reopened.body["adjustments"].empty());
  const Json &paid = reopened.body["payments"];
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_EQ(paid[1]["amount"], -(kDue - 300));
  EXPECT_EQ(paid[1]["reversal_of"], paid[0]["id"]);
  EXPECT_EQ(reopened.body["total"], kDue);
  EXPECT_EQ(listener.waitFor("session.reopened")["data"]["table_id"], "t-h2");
  const Json table = listener.waitFor("table.updated");
  EXPECT_EQ(table["branch_id"], "b-hall");
  EXPECT_EQ(table["data"]["table_id"], "t-h2");
  EXPECT_EQ(reopen(owner, "again").errorCode(), "session_not_closed");

  // It closes again on the new payments alone.
  const WireAnswer closed = close(waiter, sessionId, payments({pay("cash", kDue)}));
  EXPECT_EQ(closed.status, 200) << closed.raw.toStdString();
  // The three are 45200, its reversal of -45200 and the new 45500, which together make exactly the
  // sum due.
  EXPECT_EQ(closed.body["payments"].size(), 3u);
}

// The second bill takes the table freed by the close. Reopening the first would put two open bills
// on one table, so it is refused.
TEST_F(ClosingModuleTest, ReopeningIsRefusedWhileTheTableHasAnotherBill) {
  ASSERT_EQ(close(waiter, sessionId, payments({pay("card", kDue)})).status, 200);
  openBill(QStringLiteral("t-h2"), {line("p-latte", 1)});
  EXPECT_EQ(reopen(owner, "wrong table").errorCode(), "table_occupied");
}

TEST_F(ClosingModuleTest, ReopeningCancelsAnUncollectedReceivableButNotACollectedOne) {
  Json onAccount = pay("on_account", kDue);
  onAccount["customer"] = kFridayCustomer;
  ASSERT_EQ(close(waiter, sessionId, payments({onAccount})).status, 200);
  ASSERT_EQ(reopen(owner, "mistake").status, 200);
  // Asked without a status filter, so the cancelled receivable is gone from the list altogether
  // and not just from the open ones.
  EXPECT_TRUE(api.get(QStringLiteral("/branches/b-hall/receivables"), owner).body["items"].empty());

  // Closing again creates a new receivable. Collecting as little as 1.00 of it is enough to block
  // the reopening, since money has already been taken against it.
  ASSERT_EQ(close(waiter, sessionId, payments({onAccount})).status, 200);
  const Json receivable =
      api.get(QStringLiteral("/branches/b-hall/receivables"), owner).body["items"][0];
  api.post(QStringLiteral("/receivables/%1/collect")
               .arg(QString::fromStdString(receivable["id"].get<std::string>())),
           Json{{"method", "cash"}, {"amount", 100}}, owner);
  EXPECT_EQ(reopen(owner, "mistake").errorCode(), "receivable_collected");
}

}  // namespace
