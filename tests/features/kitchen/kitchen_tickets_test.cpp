/*
 * Checks the kitchen board at three levels: reading tickets from JSON, the plain functions that
 * move lines between preparation states, and the live board that reloads on events and sends moves
 * to a server. The plain TEST cases need no server. The TEST_F cases place orders through the
 * fixture, load the board, then compare tickets(), the request log and the chime count. Event
 * reloads are debounced, so a check that nothing more happened comes after a settle(). Some cases
 * first wait for the channel to connect and clear the log, because its own status changes ask for
 * the board too.
 */
#include "core/api/app_error.h"
#include "core/audio/mute_notifier.h"
#include "core/storage/shared_preferences.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/kitchen/kitchen_moves.h"
#include "features/kitchen/kitchen_repository.h"
#include "features/kitchen/kitchen_station_notifier.h"
#include "kitchen_fixture.h"
#include "models/model_read_error.h"
#include "models/print_to.h"
#include "printers.h"
#include "run_task.h"

#include <QStandardPaths>
#include <QTest>

using kitchen_testing::KitchenFixture;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// Wraps one line in an otherwise valid ticket, so a test can spoil a single key and know what made
// the reading fail. It has no table name, which the fallback test reads back as an empty string.
Json ticketJson(Json item) {
  return Json{{"order_id", "o1"}, {"created_at", "2026-01-01T10:00:00Z"}, {"items", {item}}};
}

// Leaves out station, preparation status, status and note, so their fallbacks apply until a test
// sets them. The quantity 2.7 tells cutting from rounding: cutting gives 2, rounding would give 3.
Json itemJson() {
  return Json{{"id", "i1"}, {"product_name", "Latte"}, {"quantity", 2.7}};
}

TEST(KitchenTicketReading, AbsentOrUnknownValuesTakeTheirFallbacks) {
  // One key to put on the line, then the three values the reading must give. The fields the key
  // does not touch are checked too, so a value that lands in the wrong field fails the case.
  struct Case {
    const char *key;
    Json value;
    Station station;
    PrepStatus prep;
    bool cancelled;
  };
  // Null and unknown text end the same way, as kitchen or queued. The text "none" is a known
  // station of its own and must not fall back to kitchen.
  const std::vector<Case> cases = {
      {"station", nullptr, Station::kitchen, PrepStatus::queued, false},
      {"station", "bar", Station::bar, PrepStatus::queued, false},
      {"station", "none", Station::none, PrepStatus::queued, false},
      {"station", "grill", Station::kitchen, PrepStatus::queued, false},
      {"prep_status", "ready", Station::kitchen, PrepStatus::ready, false},
      {"prep_status", "burnt", Station::kitchen, PrepStatus::queued, false},
      {"status", "cancelled", Station::kitchen, PrepStatus::queued, true},
      {"status", "active", Station::kitchen, PrepStatus::queued, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
    Json item = itemJson();
    item[c.key] = c.value;
    const KitchenTicket ticket = KitchenTicket::fromJson(ticketJson(item));
    // Has to stop the test on failure: first() below may not be called on an empty list.
    ASSERT_EQ(ticket.items().size(), 1);
    const KitchenItem &line = ticket.items().first();
    EXPECT_EQ(line.station(), c.station);
    EXPECT_EQ(line.prepStatus(), c.prep);
    EXPECT_EQ(line.cancelled(), c.cancelled);
    EXPECT_EQ(line.quantity(), 2);  // the fraction is dropped
    EXPECT_EQ(line.note(), QString());
    EXPECT_EQ(ticket.tableName(), QString());
  }
}

// Unknown text is tolerated but another type is not: the station "grill" reads as kitchen, while
// the station 3 throws and takes the whole ticket with it.
TEST(KitchenTicketReading, AValueOfTheWrongTypeFailsTheTicket) {
  const std::vector<std::pair<const char *, Json>> lineCases = {
      {"quantity", "2"}, {"station", 3}, {"prep_status", true}, {"status", 1}, {"note", 4}};
  for (const auto &[key, value] : lineCases) {
    SCOPED_TRACE(key);
    Json item = itemJson();
    item[key] = value;
    EXPECT_THROW(KitchenTicket::fromJson(ticketJson(item)), ModelReadError);
  }
  // The creation time has no fallback, unlike the table name: a ticket without it is refused.
  Json noTime = ticketJson(itemJson());
  noTime.erase("created_at");
  EXPECT_THROW(KitchenTicket::fromJson(noTime), ModelReadError);
  Json itemsNotAList = ticketJson(itemJson());
  itemsNotAList["items"] = "x";
  EXPECT_THROW(KitchenTicket::fromJson(itemsNotAList), ModelReadError);
}

TEST(KitchenMoves, ServedLinesLeaveAndTicketsKeepTheirPlaces) {
  // Sets the id and leaves the other fields at their defaults. The check on a1 below relies on the
  // default preparation status being queued.
  const auto line = [](const char *id) {
    KitchenItem::Fields fields;
    fields.id = QString::fromLatin1(id);
    return KitchenItem(fields);
  };
  const auto ticket = [](const char *order, QList<KitchenItem> items) {
    KitchenTicket::Fields fields;
    fields.orderId = QString::fromLatin1(order);
    fields.items = std::move(items);
    return KitchenTicket(fields);
  };
  const QList<KitchenTicket> board = {ticket("a", {line("a1"), line("a2")}),
                                      ticket("b", {line("b1")}), ticket("c", {line("c1")})};

  // The ids may belong to different tickets. Line a1 stays queued although it shares its ticket
  // with a2, and ticket b comes through untouched between the two that changed.
  const QList<KitchenTicket> ready = withLinesMoved(board, {"a2", "c1"}, PrepStatus::ready);
  ASSERT_EQ(ready.size(), 3);
  EXPECT_EQ(ready[0].items()[0].prepStatus(), PrepStatus::queued);
  EXPECT_EQ(ready[0].items()[1].prepStatus(), PrepStatus::ready);
  EXPECT_EQ(ready[2].items()[0].prepStatus(), PrepStatus::ready);

  // Starts from board again, not from ready. Serving a1 leaves ticket a with a2; serving b1
  // empties ticket b, which goes with its last line, so c moves up from index 2 to index 1.
  const QList<KitchenTicket> served = withLinesMoved(board, {"a1", "b1"}, PrepStatus::served);
  ASSERT_EQ(served.size(), 2);
  EXPECT_EQ(served[0].orderId(), "a");
  ASSERT_EQ(served[0].items().size(), 1);
  EXPECT_EQ(served[0].items()[0].id(), "a2");
  EXPECT_EQ(served[1].orderId(), "c");
}

TEST(KitchenMoves, TapAndStepBackFollowTheLineStates) {
  // The expected tap is what advancedStatus() gives and the expected back what steppedBackStatus()
  // gives; an empty optional means there is no such move from that state.
  struct Case {
    PrepStatus status;
    bool cancelled;
    std::optional<PrepStatus> tap;
    std::optional<PrepStatus> back;
  };
  // A tap leads from queued to preparing to ready and ends there; stepping back undoes one step
  // and stops at queued. A cancelled line skips the middle: its tap goes from queued straight to
  // served, the move that takes an acknowledged cancellation off the board.
  const std::vector<Case> cases = {
      {PrepStatus::queued, false, PrepStatus::preparing, std::nullopt},
      {PrepStatus::preparing, false, PrepStatus::ready, PrepStatus::queued},
      {PrepStatus::ready, false, std::nullopt, PrepStatus::preparing},
      {PrepStatus::served, false, std::nullopt, std::nullopt},
      {PrepStatus::queued, true, PrepStatus::served, std::nullopt},
  };
  for (const Case &c : cases) {
    KitchenItem::Fields fields;
    fields.prepStatus = c.status;
    fields.cancelled = c.cancelled;
    const KitchenItem item(fields);
    SCOPED_TRACE(toString(item).toStdString());
    EXPECT_EQ(advancedStatus(item), c.tap);
    EXPECT_EQ(steppedBackStatus(item), c.back);
  }
}

TEST(KitchenStation, StoredTextChoosesTheStation) {
  // Test mode points QStandardPaths at separate directories, so the texts stored here stay apart
  // from the user's own settings. It is switched on before the preferences object exists.
  QStandardPaths::setTestModeEnabled(true);
  SharedPreferences preferences;
  // Empty text means that no station is chosen, which is not the same as the stored text "none".
  // Unknown text gives kitchen, the same fallback as in a ticket.
  const std::vector<std::pair<QString, std::optional<Station>>> cases = {
      {QString(), std::nullopt},
      {QStringLiteral("bar"), Station::bar},
      {QStringLiteral("none"), Station::none},
      {QStringLiteral("grill"), Station::kitchen}};
  for (const auto &[stored, station] : cases) {
    SCOPED_TRACE(stored.toStdString());
    preferences.setText(QStringLiteral("kitchen.station"), stored);
    // A new notifier per case reads the text just stored, not a value kept from the case before.
    EXPECT_EQ(KitchenStationNotifier(preferences).value(), station);
  }
  // Now the other direction: setStation() must write a text that the cases above can read.
  // Clearing the choice stores empty text, which reads back as no station.
  KitchenStationNotifier notifier(preferences);
  notifier.setStation(Station::bar);
  EXPECT_EQ(preferences.text(QStringLiteral("kitchen.station")), QStringLiteral("bar"));
  notifier.setStation(std::nullopt);
  EXPECT_EQ(preferences.text(QStringLiteral("kitchen.station")), QString());
}

// Adds a fixed pause for checks that something did not happen, since waitUntil() can only notice
// that something did. The pause has to outlast the quiet time plus the answer, so a longer
// debounce needs a longer pause here.
class KitchenTicketsTest : public KitchenFixture {
 protected:
  // Lets a debounced reload fire and its answer arrive.
  static void settle() { QTest::qWait(150); }
};

TEST_F(KitchenTicketsTest, StationDecidesTheRequestAndABoardOfThatStation) {
  placeOrder(QStringLiteral("t-h1"), {{"p-latte", 1}, {"p-burger", 1}});
  // Stored before the board is loaded, so the first board is already the bar's: it shows one of
  // the two lines just ordered.
  scope.read<SharedPreferences>().setText(QStringLiteral("kitchen.station"), QStringLiteral("bar"));
  loadedBoard();
  ASSERT_EQ(tickets().size(), 1);
  ASSERT_EQ(tickets()[0].items().size(), 1);
  EXPECT_EQ(tickets()[0].items()[0].station(), Station::bar);

  scope.read<KitchenStationNotifier>().setStation(std::nullopt);
  // The isEmpty() test comes first because tickets()[0] needs a ticket. The second line appearing
  // shows that the station no longer filters the board.
  ASSERT_TRUE(waitUntil([&] { return !tickets().isEmpty() && tickets()[0].items().size() == 2; }));
  // A reload for the bar may still have been on the wire when the station changed (the
  // order's own live event); the board shown is the one asked for without a station.
  const auto sent = log().matching("GET", QStringLiteral("/branches/b-hall/kitchen"));
  ASSERT_GE(sent.size(), 1u);
  EXPECT_FALSE(sent.back().query.hasQueryItem(QStringLiteral("station")));
}

TEST_F(KitchenTicketsTest, NewOrderInABurstChimesOnceWhenTheReloadShowsIt) {
  loadedBoard();
  EXPECT_TRUE(tickets().isEmpty());
  // The order's own live event, then at once a preparation change within the quiet time: the
  // later event must not take the chime with it. Pushed from the event's own delivery, so a
  // slow machine cannot let the quiet time run out between the two.
  bool seen = false;
  // The flag lets the first order.created through and no later one, so exactly one preparation
  // event is added to the burst.
  const QMetaObject::Connection follow =
      QObject::connect(&realtime(), &RealtimeClient::eventReceived, [&](const RealtimeEvent &e) {
        if (seen || e.type != QLatin1String("order.created")) return;
        seen = true;
        pushEvent(QStringLiteral("order_item.prep_changed"), kHall);
      });
  placeOrder(QStringLiteral("t-h1"), {{"p-burger", 1}});
  ASSERT_TRUE(waitUntil([&] { return seen; }));
  // The lambda refers to the local flag, so the connection is cut as soon as it has done its work.
  QObject::disconnect(follow);
  ASSERT_TRUE(waitUntil([&] { return tickets().size() == 1; }));
  settle();
  // Two events, one request: both fell into the same quiet time. The first load is not part of
  // this count, or it would be 2.
  EXPECT_EQ(boardRequests(), 1);
  EXPECT_EQ(chime->count, 1);
}

TEST_F(KitchenTicketsTest, NoChimeForKnownTicketsPrepChangesOrWhileMuted) {
  placeOrder(QStringLiteral("t-h1"), {{"p-burger", 1}});
  loadedBoard();  // the ticket is on the board from the first load
  ASSERT_EQ(tickets().size(), 1);
  settle();  // the order's own live event may still be on its way
  // Later counts are compared with this one, so a chime from before this point does not matter.
  const int before = chime->count;
  pushEvent(QStringLiteral("order_item.prep_changed"), kHall);
  settle();
  pushEvent(QStringLiteral("order.created"), kHall);  // names a ticket already shown
  settle();
  // The two pushes are a settle() apart and so cause two reloads. It is a lower bound because the
  // order's own event may have added another.
  EXPECT_GE(boardRequests(), 2);
  EXPECT_EQ(chime->count, before);

  scope.read<KitchenMuteNotifier>().setMuted(true);
  placeOrder(QStringLiteral("t-h2"), {{"p-burger", 1}});
  // Pushed on top of the order's own event, so the reload does not hang on that one arriving.
  // Muting must hold back the sound but not the ticket, which the next line waits for.
  pushEvent(QStringLiteral("order.created"), kHall);
  ASSERT_TRUE(waitUntil([&] { return tickets().size() == 2; }));
  settle();
  EXPECT_EQ(chime->count, before);
}

TEST_F(KitchenTicketsTest, AFailedReloadKeepsTheNewOrderMarkForTheNextOne) {
  loadedBoard();
  // An order placed before the live channel is up is never told to this client, and the
  // channel's own connection reloads the board: count from once it is up and quiet.
  ASSERT_TRUE(waitUntil([&] { return realtime().status() == RealtimeStatus::connected; },
                        std::chrono::seconds(3)));
  settle();
  // Drops the requests made by the load and the connection, so that the first one counted below is
  // the one that fails.
  log().clear();
  // The order's own live event asks for the board; that answer fails.
  faults().failNext("GET", QStringLiteral("/branches/b-hall/kitchen"), 500, QStringLiteral("boom"));
  placeOrder(QStringLiteral("t-h1"), {{"p-burger", 1}});
  ASSERT_TRUE(waitUntil([&] { return boardRequests() == 1; }));
  settle();
  EXPECT_TRUE(tickets().isEmpty());  // the failure changed nothing
  EXPECT_EQ(chime->count, 0);
  // A preparation change does not chime by itself, as the test before this shows. The chime at the
  // end can therefore only come from the new order that the failed reload could not show.
  pushEvent(QStringLiteral("order_item.prep_changed"), kHall);
  ASSERT_TRUE(waitUntil([&] { return tickets().size() == 1; }));
  EXPECT_EQ(chime->count, 1);
}

TEST_F(KitchenTicketsTest, OtherBranchesAreIgnoredAndAStatusChangeReloadsAtOnce) {
  loadedBoard();
  // The live connection's own status changes reload too: count from once it has settled.
  waitUntil([&] { return realtime().status() == RealtimeStatus::connected; },
            std::chrono::milliseconds(2000));
  settle();
  log().clear();
  // Neither may reload the board: the first is a new order in another branch, the second is in
  // this branch but of a type the board does not follow.
  pushEvent(QStringLiteral("order.created"), QStringLiteral("b-terrace"));
  pushEvent(QStringLiteral("session.closed"), kHall);
  settle();
  EXPECT_EQ(boardRequests(), 0);

  emit realtime().statusChanged(RealtimeStatus::connected);  // no change: no reload
  settle();
  EXPECT_EQ(boardRequests(), 0);
  emit realtime().statusChanged(RealtimeStatus::offline);
  // The short limit is what checks "at once"; the default wait is long enough to accept a
  // debounced reload as well.
  EXPECT_TRUE(waitUntil([&] { return boardRequests() == 1; }, std::chrono::milliseconds(100)));

  pushEvent(QStringLiteral("order_item.cancelled"), std::nullopt);  // no branch: ours too
  EXPECT_TRUE(waitUntil([&] { return boardRequests() == 2; }));
}

TEST_F(KitchenTicketsTest, BoardMadeWhileTheChannelConnectsReloadsOnceItIsUp) {
  SelectedBranchNotifier &branch = scope.read<SelectedBranchNotifier>();
  // Waits for the branch first, so that its selection does not fall into the reconnection below.
  ASSERT_TRUE(waitUntil([&] { return branch.value().has_value(); }));
  // The channel reconnects slowly enough for the board to load and settle first.
  faults().delay("POST", QStringLiteral("/realtime/ticket"), std::chrono::milliseconds(1500), 1);
  // Closing and starting again makes the channel ask for a new ticket, and that request is the one
  // held back for 1500 ms.
  runTask(realtime().disconnect());
  realtime().start();
  loadedBoard();
  // Checks the premise: had the channel come up already, the reload awaited below would prove
  // nothing about a late connection.
  ASSERT_EQ(realtime().status(), RealtimeStatus::connecting);
  ASSERT_TRUE(waitUntil([&] { return realtime().status() == RealtimeStatus::connected; },
                        std::chrono::seconds(3)));
  // This reload picks up what was ordered between the first load and the connection, since those
  // events are not told to this client.
  EXPECT_TRUE(waitUntil([&] { return boardRequests() == 1; }, std::chrono::milliseconds(500)));
}

TEST_F(KitchenTicketsTest, MovesShowAtOnceAndAServedTicketLeavesTheBoard) {
  // The live events of the orders and of the first move reload the board, each in its time.
  int ordersSeen = 0, movesSeen = 0;
  QObject::connect(&realtime(), &RealtimeClient::eventReceived, &realtime(),
                   [&](const RealtimeEvent &e) {
                     // A comparison adds 0 or 1, so these count the events of each type.
                     ordersSeen += e.type == QStringLiteral("order.created");
                     movesSeen += e.type == QStringLiteral("order_item.prep_changed");
                   });
  const QList<QString> first =
      placeOrder(QStringLiteral("t-h1"), {{"p-burger", 1}, {"p-menemen", 1}});
  const QList<QString> second = placeOrder(QStringLiteral("t-h2"), {{"p-burger", 1}});
  KitchenTicketsNotifier &board = loadedBoard();
  ASSERT_EQ(tickets().size(), 2);
  ASSERT_EQ(first.size(), 2);

  // The task is kept and run later, so the check in between sees what the call itself did to the
  // board.
  auto move = board.markItems({first[0]}, PrepStatus::ready);
  // Shown before the server has answered.
  EXPECT_EQ(tickets()[0].items()[0].prepStatus(), PrepStatus::ready);
  // An empty result means the move went through; otherwise it holds the error.
  EXPECT_FALSE(runTask(std::move(move)).has_value());
  EXPECT_EQ(serverPrep(first[0]), PrepStatus::ready);
  // Two order events and one move event may each reload the board. They must be over before the
  // count below is taken, or a late one would be blamed on the second move.
  ASSERT_TRUE(waitUntil([&] { return ordersSeen == 2 && movesSeen == 1; }));
  settle();

  const qsizetype reloads = boardRequests();
  auto serve = board.markItems(first, PrepStatus::served);
  // Both lines of the first ticket are served, so the ticket goes at once and the second order's
  // ticket is now at index 0.
  ASSERT_EQ(tickets().size(), 1);
  EXPECT_EQ(tickets()[0].items()[0].id(), second[0]);
  EXPECT_FALSE(runTask(std::move(serve)).has_value());
  EXPECT_EQ(boardRequests(), reloads);  // a move that went through reloads nothing
  EXPECT_EQ(serverBoard().size(), 1);
}

TEST_F(KitchenTicketsTest, ARefusedMoveBringsBackTheServerBoardAndGivesTheError) {
  const QList<QString> lines = placeOrder(QStringLiteral("t-h1"), {{"p-burger", 1}});
  KitchenTicketsNotifier &board = loadedBoard();
  // Set before markItems() is called, so the move itself meets the refusal.
  faults().failNext("POST", QStringLiteral("/order-items/prep"), 409, QStringLiteral("too_late"));
  auto move = board.markItems(lines, PrepStatus::served);
  // The line is gone before the refusal is known; the reload after it has to bring the line back.
  EXPECT_TRUE(tickets().isEmpty());
  const std::optional<AppError> error = runTask(std::move(move));
  ASSERT_TRUE(error.has_value());
  ASSERT_NE(error->as<ApiError>(), nullptr);
  EXPECT_EQ(error->as<ApiError>()->code, QStringLiteral("too_late"));
  ASSERT_EQ(tickets().size(), 1);  // reloaded before the error was given
  EXPECT_EQ(tickets()[0].items()[0].prepStatus(), PrepStatus::queued);
}

TEST_F(KitchenTicketsTest, AnAcknowledgedCancellationLeavesTheBoard) {
  const QList<QString> lines = placeOrder(QStringLiteral("t-h1"), {{"p-burger", 1}});
  // Cancelled before the board loads: a cancelled line still comes with the board, marked and with
  // its reason, until the kitchen marks it served.
  runTask(api->post(QStringLiteral("/order-items/") + lines[0] + QStringLiteral("/cancel"),
                    Json{{"reason", "Guest left"}}));
  KitchenTicketsNotifier &board = loadedBoard();
  ASSERT_EQ(tickets().size(), 1);
  const KitchenItem &line = tickets()[0].items()[0];
  EXPECT_TRUE(line.cancelled());
  EXPECT_EQ(line.cancelReason(), QStringLiteral("Guest left"));
  EXPECT_FALSE(runTask(board.markItems(lines, PrepStatus::served)).has_value());
  EXPECT_TRUE(serverBoard().isEmpty());
}

}  // namespace
