/*
 * Drives the kitchen board and the request that moves order lines through preparation, by calling
 * a running development server and reading its answers. A test opens bills through the fixture,
 * takes line ids from the bill, and moves those lines with move(). What came of it is then read
 * from the board, from the bill or from an event listener. The bill has to be opened first,
 * because the ids that move() sends exist only after that.
 */
#include "table_service_fixture.h"

namespace {

class KitchenModuleTest : public TableServiceFixture {
 protected:
  // The query is appended as it stands, so the caller supplies the leading "?". Without one the
  // board is unfiltered.
  WireAnswer boardOf(const QString &query = {}) {
    return api.get(QStringLiteral("/branches/b-hall/kitchen") + query, kitchen);
  }
  // The ids go out as one list in one request. An empty bearer means the kitchen user, so this
  // helper cannot send a request without a token.
  WireAnswer move(const std::vector<std::string> &ids, const char *status,
                  const QByteArray &bearer = {}) {
    return api.post(QStringLiteral("/order-items/prep"),
                    Json{{"item_ids", Json(ids)}, {"status", status}},
                    bearer.isEmpty() ? kitchen : bearer);
  }
};

TEST_F(KitchenModuleTest, OrdersAreTicketsWithTheirLinesAndStations) {
  openBill(QStringLiteral("t-h1"), {line("p-latte", 2), line("p-burger", 1)});
  openBill(QStringLiteral("t-h2"), {line("p-baklava", 1)});
  order(owner, QStringLiteral("t-g1"), {line("p-latte", 1)}, "terrace");
  const WireAnswer board = boardOf();
  ASSERT_EQ(board.status, 200) << board.raw.toStdString();
  const Json &tickets = board.body["items"];
  ASSERT_EQ(tickets.size(), 2u);  // the terrace's order is on its own board
  // The checks go by index, so they also hold the board to an order: the bill opened first comes
  // first, with its lines as they were ordered.
  EXPECT_EQ(tickets[0]["table_name"], "Salon 1");
  EXPECT_EQ(tickets[0]["waiter_name"], "Wendy Waiter");
  ASSERT_EQ(tickets[0]["items"].size(), 2u);
  EXPECT_EQ(tickets[0]["items"][0]["product_name"], "Caffè Latte");
  EXPECT_EQ(tickets[0]["items"][0]["station"], "bar");
  EXPECT_EQ(tickets[0]["items"][0]["prep_status"], "queued");
  EXPECT_EQ(tickets[0]["items"][1]["station"], "kitchen");

  // The filter works on lines and then on tickets: Salon 1 keeps its latte and loses its burger,
  // and the baklava's ticket, left with no line, drops out. Two tickets become one.
  const Json bar = boardOf(QStringLiteral("?station=bar")).body["items"];
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_EQ(bar[0]["items"].size(), 1u);
  // An unknown station is an error, not an empty board that could pass for a quiet kitchen.
  EXPECT_EQ(boardOf(QStringLiteral("?station=grill")).errorCode(), "invalid_station");
}

TEST_F(KitchenModuleTest, LinesMoveAndAServedTicketLeavesTheBoard) {
  const std::string sessionId =
      openBill(QStringLiteral("t-h1"), {line("p-latte", 1), line("p-burger", 1)});
  const Json opened = bill(sessionId).body;
  const std::string latte = lineOf(opened, "p-latte"), burger = lineOf(opened, "p-burger");
  // Opened before the move, so that the event it causes cannot go by unheard.
  EventListener listener(server, api, waiter);

  ASSERT_EQ(move({latte, burger}, "preparing").status, 200);
  const Json event = listener.waitFor("order_item.prep_changed");
  EXPECT_EQ(event["branch_id"], "b-hall");
  // Two lines moved, but they share a table, so its id is listed once.
  EXPECT_EQ(event["data"]["table_ids"], Json({"t-h1"}));
  EXPECT_EQ(event["data"]["status"], "preparing");
  // The lines and table names travel with the event, for the waiters' "ready" notice.
  EXPECT_EQ(event["data"]["table_names"].size(), 1u);
  ASSERT_EQ(event["data"]["items"].size(), 2u);
  EXPECT_EQ(event["data"]["items"][0]["quantity"], 1);
  EXPECT_TRUE(event["data"]["items"][0]["product_name"].is_string());
  EXPECT_FALSE(event["data"]["items"][0]["product_name"].get<std::string>().empty());

  move({latte}, "ready");
  move({latte}, "served", waiter);  // the bill's "serve" goes through the same request
  Json tickets = boardOf().body["items"];
  ASSERT_EQ(tickets.size(), 1u);
  // The served latte is gone while the burger keeps the ticket on the board.
  ASSERT_EQ(tickets[0]["items"].size(), 1u);
  EXPECT_EQ(tickets[0]["items"][0]["prep_status"], "preparing");
  // The bill keeps the line that the board dropped. Index 0 is the latte, ordered first.
  EXPECT_EQ(bill(sessionId).body["items"][0]["prep_status"], "served");

  // Straight from preparing to served: "ready" may be skipped.
  move({burger}, "served");
  EXPECT_TRUE(boardOf().body["items"].empty());
}

TEST_F(KitchenModuleTest, BadMovesMoveNothing) {
  const std::string sessionId = openBill(QStringLiteral("t-h1"), {line("p-latte", 2)});
  const std::string latte = lineOf(bill(sessionId).body, "p-latte");
  // One unknown id refuses the whole list. The latte named beside it must stay queued, which the
  // last check of this group confirms.
  EXPECT_EQ(move({latte, "oi-none"}, "ready").errorCode(), "item_not_found");
  EXPECT_EQ(move({latte}, "burnt").errorCode(), "invalid_status");
  EXPECT_EQ(move({}, "ready").errorCode(), "invalid_request");
  EXPECT_EQ(bill(sessionId).body["items"][0]["prep_status"], "queued");

  api.post(QStringLiteral("/order-items/%1/cancel").arg(QString::fromStdString(latte)),
           Json{{"reason", "x"}}, waiter);
  EXPECT_EQ(move({latte}, "ready").errorCode(), "item_cancelled");
  // The cancellation stays on the board until the kitchen acknowledges it as served.
  const Json tickets = boardOf().body["items"];
  ASSERT_EQ(tickets.size(), 1u);
  EXPECT_EQ(tickets[0]["items"][0]["status"], "cancelled");
  // A cancelled line goes from queued directly to served, the move that takes it off the board.
  ASSERT_EQ(move({latte}, "served").status, 200);
  EXPECT_TRUE(boardOf().body["items"].empty());
}

TEST_F(KitchenModuleTest, MovesFollowThePreparationStates) {
  const std::string sessionId = openBill(QStringLiteral("t-h1"), {line("p-latte", 1)});
  const std::string latte = lineOf(bill(sessionId).body, "p-latte");
  struct Step {
    const char *to;
    std::string code;  // empty: taken
  };
  // Forward by any number of steps, back by one; a served line has been handed out.
  const std::vector<Step> steps = {
      {"preparing", ""},
      {"queued", ""},
      {"ready", ""},
      {"queued", "invalid_transition"},
      {"preparing", ""},
      {"preparing", ""},
      {"served", ""},
      {"ready", "invalid_transition"},
      {"queued", "invalid_transition"},
      {"served", ""},
  };
  // The state the line should be in. It advances only on steps that should be taken, so after a
  // refusal the bill is compared with the state before it. For example, ready to queued is refused
  // and leaves "ready", which makes the following "preparing" a single step back.
  std::string at = "queued";
  for (const Step &step : steps) {
    SCOPED_TRACE(at + " -> " + step.to);
    const WireAnswer answer = move({latte}, step.to);
    EXPECT_EQ(answer.errorCode(), step.code) << answer.raw.toStdString();
    if (step.code.empty()) at = step.to;
    EXPECT_EQ(bill(sessionId).body["items"][0]["prep_status"], at);
  }
}

TEST_F(KitchenModuleTest, LinesOfAClosedOrVoidedBillAreOnlyHandedOut) {
  const std::string paid =
      openBill(QStringLiteral("t-h1"), {line("p-latte", 1), line("p-burger", 1)});
  const Json opened = bill(paid).body;
  const std::string latte = lineOf(opened, "p-latte"), burger = lineOf(opened, "p-burger");
  ASSERT_EQ(move({latte}, "ready").status, 200);
  ASSERT_EQ(close(waiter, paid, {{"payments", {{{"method", "card"}, {"amount", opened["total"]}}}}})
                .status,
            200);
  // The burger was still queued when the bill was paid, so even "served" is refused. No refusal
  // changes the line, so the three tries start from the same state.
  for (const char *to : {"preparing", "ready", "served"}) {
    SCOPED_TRACE(to);
    const WireAnswer refused = move({burger}, to);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.errorCode(), "session_not_open");
  }
  // On an open bill this single step back would be taken; closing the bill is what rules it out.
  EXPECT_EQ(move({latte}, "preparing").errorCode(), "session_not_open");
  EXPECT_EQ(move({latte}, "served").status, 200) << "what was ready is still handed out";

  const std::string voided = openBill(QStringLiteral("t-h2"), {line("p-baklava", 1)});
  const std::string baklava = lineOf(bill(voided).body, "p-baklava");
  api.post(QStringLiteral("/order-items/%1/cancel").arg(QString::fromStdString(baklava)),
           Json{{"reason", "x"}}, waiter);
  // With its one line cancelled there is nothing to pay, so the bill closes with an empty payment
  // list and becomes void.
  ASSERT_EQ(close(waiter, voided, {{"payments", Json::array()}}).body["status"], "void");
  EXPECT_EQ(move({baklava}, "served").status, 200) << "the kitchen acknowledges the cancellation";
}

TEST_F(KitchenModuleTest, BoardNeedsTheKitchenOrFloorRight) {
  EXPECT_EQ(api.get(QStringLiteral("/branches/b-hall/kitchen"), waiter).status, 200);
  // Replaces the user's rights in the server's own store while the token stays the same. The next
  // request must already be refused, so rights cannot be fixed at login.
  server.store().findUser(QStringLiteral("u-waiter"))->permissions = QStringList{"reports"};
  EXPECT_EQ(api.get(QStringLiteral("/branches/b-hall/kitchen"), waiter).errorCode(), "forbidden");
}

}  // namespace
