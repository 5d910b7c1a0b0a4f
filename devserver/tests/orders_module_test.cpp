/*
 * Places orders at tables over HTTP and checks the bill that comes back, the table list, the
 * refusals and the event sent to sockets. Most tests turn on the idempotency key: the first
 * accepted request under a key places the order, and a repeat by the same user at the same table
 * gets that order back with "replayed" set. Delays and dropped answers are staged through the
 * server's fault rules, which act on requests by method and path. Where nothing may be placed, the
 * number of new sessions is checked as well as the answer.
 */
#include "table_service_fixture.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "run_task.h"

using testing_support::waitUntil;

namespace {

class OrdersModuleTest : public TableServiceFixture {};

TEST_F(OrdersModuleTest, FirstOrderOpensTheBillAndTheTableShowsIt) {
  const WireAnswer placed =
      order(waiter, QStringLiteral("t-h1"), {line("p-latte", 2), line("p-burger", 1)}, "k1");
  ASSERT_EQ(placed.status, 201) << placed.raw.toStdString();
  EXPECT_FALSE(placed.body["replayed"].get<bool>());
  // A reference into the first answer, which therefore keeps the state as it was before the second
  // order.
  const Json &bill = placed.body["session"];
  EXPECT_EQ(bill["status"], "open");
  EXPECT_EQ(bill["table_id"], "t-h1");
  EXPECT_EQ(bill["total"], 2 * kLatte + kBurger);
  // One item for each line: the two lattes stay a single item with a quantity.
  ASSERT_EQ(bill["items"].size(), 2u);
  EXPECT_EQ(bill["items"][0]["prep_status"], "queued");
  EXPECT_EQ(bill["items"][0]["waiter_id"], "u-waiter");

  // A new key at a table with an open bill adds to that bill: 2 + 1 lattes and the burger.
  const WireAnswer second = order(waiter, QStringLiteral("t-h1"), {line("p-latte", 1)}, "k2");
  EXPECT_EQ(second.body["session"]["id"], bill["id"]);
  EXPECT_EQ(second.body["session"]["total"], 3 * kLatte + kBurger);

  const WireAnswer tables = api.get(QStringLiteral("/branches/b-hall/tables"), waiter);
  // The list order matters here, as t-h1 is taken to be the first table and the next one to be
  // unused.
  const Json &first = tables.body["items"][0];
  EXPECT_EQ(first["id"], "t-h1");
  EXPECT_EQ(first["session"]["id"], bill["id"]);
  // Counts pieces, not lines: 2 lattes and 1 burger from the first order and 1 latte from the
  // second make 4.
  EXPECT_EQ(first["session"]["item_count"], 4);
  EXPECT_EQ(first["session"]["total"], 3 * kLatte + kBurger);
  EXPECT_TRUE(tables.body["items"][1]["session"].is_null());
}

TEST_F(OrdersModuleTest, SeenKeyIsReplayedNotDuplicated) {
  const WireAnswer first = order(waiter, QStringLiteral("t-h2"), {line("p-latte", 2)}, "same");
  // The retry may carry what was added meanwhile: the key alone decides.
  const WireAnswer again =
      order(waiter, QStringLiteral("t-h2"), {line("p-latte", 3), line("p-baklava", 1)}, "same");
  // A replay has the same status as a first placing, so a caller can tell them apart only by
  // "replayed".
  ASSERT_EQ(again.status, 201);
  EXPECT_TRUE(again.body["replayed"].get<bool>());
  EXPECT_EQ(again.body["order_id"], first.body["order_id"]);
  // The second list is ignored as a whole: no third latte and no baklava reach the bill.
  EXPECT_EQ(again.body["session"]["items"].size(), 1u);
  EXPECT_EQ(again.body["session"]["total"], 2 * kLatte);
}

TEST_F(OrdersModuleTest, KeyWhoseFirstRequestIsInFlightAnswersRequestInProgress) {
  // Holds the request for 500 ms, which leaves time for a second one to arrive while the key is
  // still taken.
  server.faults().delay("POST", QStringLiteral("/tables/*/orders"), std::chrono::milliseconds(500),
                        1);
  const Json body = {{"idempotency_key", "busy"}, {"items", Json::array({line("p-latte", 1)})}};
  // The first attempt is sent without waiting, and held by the server.
  QNetworkAccessManager network;
  // The test client waits for its answer, which would leave no moment between the two requests, so
  // this one goes out through Qt directly. The path is appended to keep the prefix of the API
  // address.
  QUrl url = server.apiUrl();
  url.setPath(url.path() + QStringLiteral("/tables/t-h3/orders"));
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  request.setRawHeader("Authorization", "Bearer " + waiter);
  // Declared after the network manager and so destroyed before it, which would otherwise delete
  // the reply as its own child.
  std::unique_ptr<QNetworkReply> first(
      network.post(request, QByteArray::fromStdString(body.dump())));
  // Without this wait the second request could reach the server first and take the key itself.
  ASSERT_TRUE(waitUntil(
      [&] { return !server.requestLog().matching("POST", QStringLiteral("/tables/**")).empty(); }));

  // The same body and key as the held request: it is neither queued nor replayed, but turned away
  // at once.
  const WireAnswer second = api.post(QStringLiteral("/tables/t-h3/orders"), body, waiter);
  EXPECT_EQ(second.status, 409);
  EXPECT_EQ(second.errorCode(), "request_in_progress");
  ASSERT_TRUE(waitUntil([&] { return first->isFinished(); }));
  EXPECT_EQ(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
  // Reading empties the reply, so the bytes are kept for the comparison with the retry below.
  const QByteArray firstRaw = first->readAll();
  const Json firstBody = Json::parse(firstRaw.toStdString());
  EXPECT_FALSE(firstBody["replayed"].get<bool>());

  // With the first request finished, the key now leads to its order. One item on the bill shows
  // that the 409 placed nothing.
  const WireAnswer retry = api.post(QStringLiteral("/tables/t-h3/orders"), body, waiter);
  EXPECT_TRUE(retry.body["replayed"].get<bool>());
  EXPECT_EQ(retry.body["order_id"], firstBody["order_id"]);
  EXPECT_EQ(retry.body["session"]["items"].size(), 1u);
}

TEST_F(OrdersModuleTest, LostAnswerIsReplayedOnRetryNotDuplicated) {
  // The order is stored and then its answer is thrown away, the case in which a caller cannot know
  // whether it was placed. The rule stays on for Qt's own resends too, until it is cleared.
  server.faults().dropAfterCommit("POST", QStringLiteral("/tables/*/orders"), -1);
  const WireAnswer lost = order(waiter, QStringLiteral("t-h4"), {line("p-burger", 1)}, "lost");
  EXPECT_EQ(lost.status, 0);  // no answer reached the caller, though Qt resent the request
  EXPECT_GE(server.requestLog().matching("POST", QStringLiteral("/tables/*/orders")).size(), 2u);
  // Has to come before the retry, whose answer would be dropped as well.
  server.faults().clear();
  const WireAnswer retry = order(waiter, QStringLiteral("t-h4"), {line("p-burger", 1)}, "lost");
  ASSERT_EQ(retry.status, 201) << retry.raw.toStdString();
  EXPECT_TRUE(retry.body["replayed"].get<bool>());
  ASSERT_EQ(retry.body["session"]["items"].size(), 1u);
  EXPECT_EQ(retry.body["session"]["items"][0]["quantity"], 1);
  // At least three requests carried the key, yet there is one bill with one burger.
  EXPECT_EQ(newSessions(), 1u);
}

TEST_F(OrdersModuleTest, UnavailableProductIsRefusedAndNothingIsPlaced) {
  // Fresh orange juice is sold out on the terrace; the owner works everywhere.
  const WireAnswer refused =
      order(owner, QStringLiteral("t-g1"), {line("p-latte", 1), line("p-orange-juice", 2)}, "oj");
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.errorCode(), "product_unavailable");
  // Names only the sold-out product, not the latte ordered with it, so a caller knows which line
  // to take out.
  EXPECT_EQ(refused.body["error"]["details"]["product_ids"], Json({"p-orange-juice"}));
  // The available latte is not placed by itself: an order goes through whole or not at all.
  EXPECT_EQ(newSessions(), 0u);
  // A refused key is not remembered: the corrected order goes through under it.
  const WireAnswer corrected = order(owner, QStringLiteral("t-g1"), {line("p-latte", 1)}, "oj");
  EXPECT_EQ(corrected.status, 201);
  EXPECT_FALSE(corrected.body["replayed"].get<bool>());
}

TEST_F(OrdersModuleTest, BranchPriceIsCharged) {
  const WireAnswer placed = order(owner, QStringLiteral("t-g2"), {line("p-flat-white", 1)}, "fw");
  EXPECT_EQ(placed.body["session"]["items"][0]["unit_price"], 12500);
}

// One request that must be refused. The body is sent exactly as written, since most of these could
// not be built from ordinary order lines. The name becomes part of the test's name, so it must be
// unique and hold only letters and digits.
struct BadOrder {
  const char *name;
  Json body;
  int status;
  const char *code;
};

// GoogleTest finds this by its name and argument type. Without it a failing case would be printed
// as raw bytes.
void PrintTo(const BadOrder &c, std::ostream *out) {
  *out << c.name;
}

// Takes only the parameter interface, because the fixture already brings the GoogleTest base class
// and TestWithParam would add it a second time.
class OrdersRefusalTest : public OrdersModuleTest,
                          public ::testing::WithParamInterface<BadOrder> {};

TEST_P(OrdersRefusalTest, BadOrderIsRefused) {
  const WireAnswer answer =
      api.post(QStringLiteral("/tables/t-h5/orders"), GetParam().body, waiter);
  EXPECT_EQ(answer.status, GetParam().status) << answer.raw.toStdString();
  EXPECT_EQ(answer.errorCode(), GetParam().code);
  // A refusal must come before the bill is opened, or an empty one would stay on the table.
  EXPECT_EQ(newSessions(), 0u);
}

// Cases with 422 have the right JSON types but break a rule; cases with 400 have a wrong type. So
// a quantity of 1.5 is a number and gets 422, while the text "2" gets 400. The depth of braces
// matters: three in a row after "items" make a list holding one object, two make the bare object
// that the "ItemsNotAList" case needs.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrdersRefusalTest,
    ::testing::Values(
        BadOrder{"NoKey",
                 {{"items", {{{"product_id", "p-latte"}, {"quantity", 1}}}}},
                 422,
                 "idempotency_key_required"},
        BadOrder{
            "NoItems", {{"idempotency_key", "x"}, {"items", Json::array()}}, 422, "empty_order"},
        BadOrder{
            "UnknownProduct",
            {{"idempotency_key", "x"}, {"items", {{{"product_id", "p-nope"}, {"quantity", 1}}}}},
            422,
            "product_not_found"},
        BadOrder{
            "QuantityAbove99",
            {{"idempotency_key", "x"}, {"items", {{{"product_id", "p-latte"}, {"quantity", 100}}}}},
            422,
            "invalid_quantity"},
        BadOrder{
            "FractionalQuantity",
            {{"idempotency_key", "x"}, {"items", {{{"product_id", "p-latte"}, {"quantity", 1.5}}}}},
            422,
            "invalid_quantity"},
        BadOrder{
            "TooManyLines",
            {{"idempotency_key", "x"},
             {"items", Json(std::vector<Json>(101, {{"product_id", "p-latte"}, {"quantity", 1}}))}},
            422,
            "too_many_items"},
        BadOrder{
            "KeyNotAText",
            {{"idempotency_key", 7}, {"items", {{{"product_id", "p-latte"}, {"quantity", 1}}}}},
            400,
            "invalid_type"},
        BadOrder{"ItemsNotAList",
                 {{"idempotency_key", "x"}, {"items", {{"product_id", "p-latte"}}}},
                 400,
                 "invalid_type"},
        BadOrder{"LineNotAnObject",
                 {{"idempotency_key", "x"}, {"items", {"p-latte"}}},
                 400,
                 "invalid_type"},
        BadOrder{
            "QuantityAsText",
            {{"idempotency_key", "x"}, {"items", {{{"product_id", "p-latte"}, {"quantity", "2"}}}}},
            400,
            "invalid_type"},
        BadOrder{"ProductIdNotAText",
                 {{"idempotency_key", "x"}, {"items", {{{"product_id", 12}, {"quantity", 1}}}}},
                 400,
                 "invalid_type"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OrdersModuleTest, AKeyBelongsToItsUserAndTable) {
  // The note serves as a marker: if any part of the owner's bill leaks into another answer, this
  // text can be found there.
  const Lines lines = {{{"product_id", "p-latte"}, {"quantity", 1}, {"note", "for the owner"}}};
  ASSERT_EQ(order(owner, QStringLiteral("t-g1"), lines, "k-terrace").status, 201);

  // A waiter of the hall learns nothing of the terrace's bill through its key.
  const WireAnswer foreign = order(waiter, QStringLiteral("t-h1"), lines, "k-terrace");
  EXPECT_EQ(foreign.status, 403);
  // This code, and not the one for a reused key, shows that the branch is checked before the key.
  // Otherwise the answer would tell the waiter that the key exists.
  EXPECT_EQ(foreign.errorCode(), "branch_forbidden");
  EXPECT_FALSE(foreign.body.contains("session"));
  // Searches the raw answer, so the text would be found in error details too; -1 means it does not
  // occur.
  EXPECT_EQ(foreign.raw.indexOf("for the owner"), -1);

  // Someone else on the same table, or the same user on another table: a new key is needed.
  for (const auto &[bearer, table] :
       {std::pair{manager, QStringLiteral("t-g1")}, std::pair{owner, QStringLiteral("t-g2")}}) {
    SCOPED_TRACE(table.toStdString());
    // Each pair differs from the first order in one thing: the manager at t-g1 in the user, the
    // owner at t-g2 in the table.
    const WireAnswer reused = order(bearer, table, lines, "k-terrace");
    EXPECT_EQ(reused.status, 422);
    EXPECT_EQ(reused.errorCode(), "idempotency_key_reused");
    EXPECT_FALSE(reused.body.contains("session"));
  }
  EXPECT_EQ(newSessions(), 1u) << "nothing was placed";

  // The failed tries by others do not use up or take over the key; its owner still gets the order
  // back.
  const WireAnswer replayed = order(owner, QStringLiteral("t-g1"), lines, "k-terrace");
  EXPECT_EQ(replayed.status, 201);
  EXPECT_TRUE(replayed.body["replayed"].get<bool>());
  EXPECT_EQ(replayed.body["session"]["items"].size(), 1u);
}

TEST_F(OrdersModuleTest, OrdersNeedTheFloorRightAndTheBranch) {
  // Refused for the missing right, with a different code from that of the wrong branch below.
  EXPECT_EQ(order(kitchen, QStringLiteral("t-h1"), {line("p-latte", 1)}, "a").errorCode(),
            "forbidden");
  // The waiter works in the hall only.
  EXPECT_EQ(order(waiter, QStringLiteral("t-g1"), {line("p-latte", 1)}, "b").errorCode(),
            "branch_forbidden");
  EXPECT_EQ(order(waiter, QStringLiteral("t-none"), {line("p-latte", 1)}, "c").status, 404);
  // An empty bearer stands for a caller who is not signed in.
  EXPECT_EQ(order({}, QStringLiteral("t-h1"), {line("p-latte", 1)}, "d").errorCode(),
            "unauthorized");
}

TEST_F(OrdersModuleTest, OrderTellsTheTenantsSockets) {
  // Listens as the manager while the waiter orders, so the event has to reach someone other than
  // its cause.
  EventListener listener(server, api, manager);
  const WireAnswer placed = order(waiter, QStringLiteral("t-h1"), {line("p-latte", 1)}, "ev");
  const Json event = listener.waitFor("order.created");
  EXPECT_EQ(event["branch_id"], "b-hall");
  EXPECT_EQ(event["data"]["table_id"], "t-h1");
  // The same id as in the answer, which lets a client match the event to an order it placed
  // itself.
  EXPECT_EQ(event["data"]["order_id"], placed.body["order_id"]);
}

}  // namespace
