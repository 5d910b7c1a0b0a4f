/*
 * Drives the kitchen page as a cook would, with taps, long presses and keys, and checks the
 * outcome on the widgets, in the notifiers and on the server. The screen tests run the whole page
 * over the fixture's API, so they wait for states to arrive instead of asserting at once. The card
 * tests build cards and boards straight from tickets with a fixed time, and a card's moves are
 * only recorded. Rows and cards are looked up anew after a change, because the board replaces
 * their widgets when tickets change.
 */
#include "features/kitchen/kitchen_screen.h"
#include "core/audio/mute_notifier.h"
#include "core/i18n/translations.h"
#include "core/storage/shared_preferences.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/overlay_layer.h"
#include "design/page_scaffold.h"
#include "design/pill_badge.h"
#include "design/segmented_control.h"
#include "design/toast.h"
#include "features/bill/bill_family.h"
#include "features/branches/branches_notifier.h"
#include "features/floor/branch_picker_button.h"
#include "features/kitchen/kitchen_board.h"
#include "features/kitchen/kitchen_colours.h"
#include "features/kitchen/kitchen_item_row.h"
#include "features/kitchen/kitchen_repository.h"
#include "features/kitchen/kitchen_station_notifier.h"
#include "features/kitchen/kitchen_ticket_card.h"
#include "kitchen_fixture.h"
#include "models/print_to.h"
#include "printers.h"
#include "run_task.h"
#include "screen_check.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTest>

using kitchen_testing::KitchenFixture;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

void click(QWidget *widget) {
  ASSERT_NE(widget, nullptr);
  // A view built moments ago has no size until its layout runs; a click at the centre of an
  // empty rectangle lands outside it.
  const QPointer<QWidget> target(widget);
  // The wait also ends when the widget is deleted, so a rebuilt view fails at the next check
  // instead of being clicked through a dangling pointer. A failed ASSERT leaves only this helper;
  // the calling test carries on.
  ASSERT_TRUE(waitUntil([&] { return !target || !target->rect().isEmpty(); }));
  ASSERT_TRUE(target) << "replaced before it was laid out";
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void longPress(QWidget *widget) {
  ASSERT_NE(widget, nullptr);
  const QPointer<QWidget> pressed(widget);
  // Taken before the press, since the widget may no longer exist when the release is due.
  const QPoint centre = widget->rect().center();
  QTest::mousePress(widget, Qt::LeftButton, {}, centre);
  QTest::qWait(650);
  // The long press may rebuild the board under the finger: a card that went is not released.
  if (pressed) QTest::mouseRelease(pressed, Qt::LeftButton, {}, centre);
}

// Runs the page in a window that belongs to the fixture. As a member of the derived class the
// window is destroyed before the base fixture's members, and the screens parented to it go with
// it.
class KitchenScreenTest : public KitchenFixture {
 protected:
  void SetUp() override {
    KitchenFixture::SetUp();
    window.resize(1100, 800);
  }

  // The kitchen page, shown in a window of its own.
  KitchenScreen *showKitchen() {
    // Settles the board first, so the page starts from loaded tickets and no late first load
    // disturbs what a test counts.
    loadedBoard();
    auto *screen = new KitchenScreen(scope, &window);
    screen->resize(window.size());
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return screen;
  }
  // Finds a card by table name among the board's current cards, null when there is none. Ask again
  // after each change: a kept pointer may belong to a card that was replaced. If a table had two
  // tickets, the first would be returned.
  KitchenTicketCard *card(KitchenScreen *screen, const QString &tableName) {
    for (KitchenTicketCard *c : screen->board()->cards())
      if (c->ticket().tableName() == tableName) return c;
    return nullptr;
  }
  KitchenItemRow *row(KitchenScreen *screen, const QString &itemId) {
    return screen->findChild<KitchenItemRow *>(QStringLiteral("kitchen-item-") + itemId);
  }
  // Reads a line's state from the bill instead of the kitchen board, because a served line leaves
  // the board but stays on the bill. Every call refreshes the bill first, so polling it in
  // waitUntil sees new server states. An unknown line or a missing bill gives an empty string.
  QString billPrep(const QString &tableId, const QString &itemId) {
    BillNotifier &bill = scope.read<BillFamily>().of(tableId);
    runTask(bill.refresh());
    if (const auto *held = bill.value().valueOrNull(); held && *held)
      for (const BillItem &item : (*held)->items())
        if (item.id() == itemId) return item.prepStatus();
    return {};
  }
  const Translations &texts() { return scope.read<Translations>(); }

  QWidget window;
};

TEST_F(KitchenScreenTest, NewOrderAppearsChimesOnceAndMovesThroughToServed) {
  KitchenScreen *screen = showKitchen();
  ASSERT_NE(screen->emptyState(), nullptr);
  EXPECT_EQ(screen->emptyState()->title(), texts().text(TextKey(u"kitchen.empty")));

  const QList<QString> lines = placeOrder(QStringLiteral("t-h1"), {{"p-burger", 2}});
  // The event is what tells the open page about the order; the reload it causes brings the card
  // and the chime.
  pushEvent(QStringLiteral("order.created"), kHall);
  ASSERT_TRUE(waitUntil([&] { return card(screen, QStringLiteral("Salon 1")) != nullptr; }));
  EXPECT_EQ(chime->count, 1);
  // The order is one line of two burgers, and the summary counts lines: one ticket, one item.
  EXPECT_EQ(screen->scaffold()->subtitle(),
            texts().text(TextKey(u"kitchen.summary"), {{"tickets", "1"}, {"items", "1"}}));

  const QString id = lines[0];
  click(row(screen, id));  // queued → preparing
  ASSERT_TRUE(waitUntil([&] { return billPrep(QStringLiteral("t-h1"), id) == "preparing"; }));
  // The bill can show the new state before the board has been rebuilt, so the row is waited for
  // again before its label is read.
  ASSERT_TRUE(waitUntil([&] { return row(screen, id) != nullptr; }));
  EXPECT_EQ(row(screen, id)->statusLabel(), texts().text(TextKey(u"kitchen.status_preparing")));
  click(row(screen, id));  // preparing → ready
  ASSERT_TRUE(waitUntil([&] { return billPrep(QStringLiteral("t-h1"), id) == "ready"; }));

  // The served button exists only once the board itself shows the line as ready, which may come
  // after the bill says so.
  ASSERT_TRUE(waitUntil([&] {
    KitchenTicketCard *c = card(screen, QStringLiteral("Salon 1"));
    return c && c->servedButton();
  }));
  click(card(screen, QStringLiteral("Salon 1"))->servedButton());
  ASSERT_TRUE(waitUntil([&] { return screen->emptyState() != nullptr; }));
  EXPECT_TRUE(waitUntil([&] { return billPrep(QStringLiteral("t-h1"), id) == "served"; }));
  EXPECT_TRUE(serverBoard().isEmpty());
  // Still one: the reloads after the cook's own moves brought no new order and must not chime.
  EXPECT_EQ(chime->count, 1);
}

TEST_F(KitchenScreenTest, StationControlNarrowsTheBoardAndIsRemembered) {
  // The ids come in the order of the lines: lines[0] is the latte, made at the bar, and lines[1]
  // the burger, made in the kitchen.
  const QList<QString> lines =
      placeOrder(QStringLiteral("t-h1"), {{"p-latte", 1}, {"p-burger", 1}});
  KitchenScreen *screen = showKitchen();
  ASSERT_TRUE(waitUntil([&] { return row(screen, lines[1]) != nullptr; }));
  // All stations: the bar's line carries its tag.
  EXPECT_NE(screen->findChild<PillBadge *>(QStringLiteral("bar-tag-") + lines[0]), nullptr);
  EXPECT_EQ(screen->findChild<PillBadge *>(QStringLiteral("bar-tag-") + lines[1]), nullptr);

  SegmentedControl *stations = screen->stationControl();
  const QList<Pressable *> segments = stations->findChildren<Pressable *>();
  ASSERT_EQ(segments.size(), 3);  // all, kitchen, bar
  click(segments[2]);
  // The burger's row going away shows that the narrowed board has arrived; only then do the checks
  // on the latte mean anything.
  ASSERT_TRUE(waitUntil([&] { return row(screen, lines[1]) == nullptr; }));
  ASSERT_NE(row(screen, lines[0]), nullptr);
  // On the bar's own board the tag would say nothing new, so the line loses it.
  EXPECT_EQ(screen->findChild<PillBadge *>(QStringLiteral("bar-tag-") + lines[0]), nullptr);
  EXPECT_EQ(stations->selected(), QStringLiteral("bar"));
  EXPECT_EQ(scope.read<SharedPreferences>().text(QStringLiteral("kitchen.station")),
            QStringLiteral("bar"));
  EXPECT_EQ(scope.read<KitchenStationNotifier>().value(), Station::bar);

  // Choosing all stations is stored as an empty text, the same value SetUp writes.
  click(screen->stationControl()->findChildren<Pressable *>()[0]);
  EXPECT_TRUE(waitUntil([&] { return row(screen, lines[1]) != nullptr; }));
  EXPECT_EQ(scope.read<SharedPreferences>().text(QStringLiteral("kitchen.station")), QString());
}

TEST_F(KitchenScreenTest, ReadyLineIgnoresATapAndStepsBackOnALongPress) {
  const QList<QString> lines =
      placeOrder(QStringLiteral("t-h1"), {{"p-burger", 1}, {"p-menemen", 1}});
  ASSERT_EQ(lines.size(), 2);
  KitchenRepository kitchen(*api);
  // Marked ready on the server before the page opens, so the board loads with one ready and one
  // queued line to compare.
  ASSERT_TRUE(runTask(kitchen.markPrep({lines[0]}, PrepStatus::ready)).isSuccess());
  KitchenScreen *screen = showKitchen();
  ASSERT_TRUE(waitUntil([&] { return row(screen, lines[0]) != nullptr; }));
  EXPECT_NE(row(screen, lines[0])->undoButton(), nullptr);
  EXPECT_EQ(row(screen, lines[1])->undoButton(), nullptr);  // a queued line has no undo

  click(row(screen, lines[0]));
  // Nothing should happen, so there is no state to wait for; the pause gives a wrongly sent move
  // time to reach the server before it is asked.
  QTest::qWait(100);
  EXPECT_EQ(serverPrep(lines[0]), PrepStatus::ready);

  // One step back only: ready becomes preparing, not queued.
  longPress(row(screen, lines[0]));
  EXPECT_TRUE(waitUntil([&] { return serverPrep(lines[0]) == PrepStatus::preparing; }));
}

TEST_F(KitchenScreenTest, RefusedMoveReloadsTheBoardAndToastsTheError) {
  const QList<QString> lines = placeOrder(QStringLiteral("t-h1"), {{"p-burger", 1}});
  KitchenScreen *screen = showKitchen();
  ASSERT_TRUE(waitUntil([&] { return row(screen, lines[0]) != nullptr; }));
  // Set up after the board has loaded, so that the cook's tap is the request that meets the error.
  faults().failNext("POST", QStringLiteral("/order-items/prep"), 500, QStringLiteral("internal"));
  click(row(screen, lines[0]));
  ASSERT_TRUE(waitUntil([&] { return OverlayLayer::of(&window).toasts().current() != nullptr; }));
  Toast *toast = OverlayLayer::of(&window).toasts().current();
  EXPECT_TRUE(toast->isError());
  // Read from the notifier, not the server: the refused step to preparing must not remain on the
  // app's own board.
  EXPECT_EQ(tickets()[0].items()[0].prepStatus(), PrepStatus::queued);
}

// The desktop's refresh key that fails says so and keeps the board.
TEST_F(KitchenScreenTest, AFailedRefreshToastsItsErrorAndKeepsTheBoard) {
  const QList<QString> lines = placeOrder(QStringLiteral("t-h1"), {{"p-burger", 1}});
  KitchenScreen *screen = showKitchen();
  // Qt delivers shortcuts to the active window only, so being exposed is not enough for the
  // refresh key.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_TRUE(waitUntil([&] { return row(screen, lines[0]) != nullptr; }));
  faults().failNext("GET", QStringLiteral("/branches/*/kitchen"), 503,
                    QStringLiteral("unavailable"));
  QTest::keySequence(&window, QKeySequence::Refresh);
  ASSERT_TRUE(waitUntil([&] { return OverlayLayer::of(&window).toasts().current() != nullptr; }));
  EXPECT_TRUE(OverlayLayer::of(&window).toasts().current()->isError());
  // The failed load must not replace the tickets with an error page: the row and the one ticket
  // are still there.
  EXPECT_NE(row(screen, lines[0]), nullptr);
  EXPECT_EQ(tickets().size(), 1);
}

TEST_F(KitchenScreenTest, MuteButtonSwitchesTheChimeIconAndTooltip) {
  KitchenScreen *screen = showKitchen();
  // The tooltip names what a press will do, not the present state: it offers mute while the chime
  // is on, and unmute afterwards.
  EXPECT_EQ(screen->muteButton()->toolTip(), texts().text(TextKey(u"kitchen.mute")));
  click(screen->muteButton());
  EXPECT_TRUE(scope.read<KitchenMuteNotifier>().value());
  EXPECT_EQ(screen->muteButton()->toolTip(), texts().text(TextKey(u"kitchen.unmute")));
  EXPECT_TRUE(scope.read<SharedPreferences>().flag(QStringLiteral("kitchen.muted")));
}

TEST_F(KitchenScreenTest, TheToolbarPicksTheBranchWhenThereAreSeveral) {
  KitchenScreen *screen = showKitchen();  // the waiter works in one branch
  EXPECT_EQ(screen->branchPicker(), nullptr);
  // The waiter's page goes before the sign-in, so that only the manager's page is in the window
  // and answers to the change.
  delete screen;

  signIn("manager@demo.example", "manager-demo-pass");
  runTask(scope.read<BranchesNotifier>().rebuild());
  screen = new KitchenScreen(scope, &window);
  screen->resize(window.size());
  // The window is already visible, and Qt does not show a child added to a visible parent by
  // itself.
  screen->show();
  ASSERT_TRUE(waitUntil([&] { return screen->branchPicker() != nullptr; }));
  EXPECT_TRUE(screen->muteButton()->isVisible());
  // The answer must be waiting before the click opens the choice. Index 1 is the second branch,
  // b-terrace.
  OverlayLayer::of(&window).answerNextPick(1);
  click(screen->branchPicker());
  // Both are needed: the request shows that the new branch was fetched, and the notifier's id that
  // the board really moved to it.
  EXPECT_TRUE(waitUntil([&] {
    return requests("GET", QStringLiteral("/branches/b-terrace/kitchen")) >= 1 &&
           scope.read<KitchenTicketsNotifier>().branchId() == QStringLiteral("b-terrace");
  }));
}

// A stacked widget shows its current page and hides the others, so switching tabs shows and hides
// the kitchen page without destroying it. The recorded calls are compared in full, which also
// catches a repeated or missing call. Deleting the shown page must release the lock too, or the
// screen would stay awake after the kitchen is closed.
TEST_F(KitchenScreenTest, TheWakeLockFollowsTheKitchenTab) {
  loadedBoard();
  QStackedWidget tabs;
  auto *kitchen = new KitchenScreen(scope);
  auto *floor = new QWidget;
  tabs.addWidget(kitchen);
  tabs.addWidget(floor);
  tabs.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
  EXPECT_EQ(wake->calls, std::vector<bool>{true});
  tabs.setCurrentWidget(floor);
  EXPECT_EQ(wake->calls, (std::vector<bool>{true, false}));
  tabs.setCurrentWidget(kitchen);
  EXPECT_EQ(wake->calls, (std::vector<bool>{true, false, true}));
  delete kitchen;  // the page goes away while shown
  EXPECT_EQ(wake->calls, (std::vector<bool>{true, false, true, false}));
}

// Cards built straight from tickets, at a fixed now.
class KitchenCardTest : public KitchenFixture {
 protected:
  // Builds a card for an order placed secondsAgo before the fixed now; a negative value puts the
  // order in the future. Moves asked of the card end up in `moves` and change nothing on it, so
  // several buttons can be tried on the same state. The host owns the card. The width matters,
  // because it decides which form the start control takes.
  KitchenTicketCard *cardOf(QList<KitchenItem> items, qint64 secondsAgo, int width = 360) {
    KitchenTicket::Fields fields;
    fields.orderId = QStringLiteral("o1");
    fields.tableName = QStringLiteral("Salon 1");
    // Milliseconds times 1000, as the ticket's time is built from microseconds.
    fields.createdAt = DateTime::fromMicrosecondsSinceEpoch(
        now.addSecs(-secondsAgo).toMSecsSinceEpoch() * 1000, true);
    fields.items = std::move(items);
    auto *card = new KitchenTicketCard(
        KitchenTicket(fields), now, true, scope.read<Translations>(),
        [this](QList<QString> ids, PrepStatus status) {
          moves.append({ids, status});
        },
        &host);
    card->resize(width, card->sizeHint().height());
    host.show();
    card->show();
    return card;
  }
  static KitchenItem line(const char *id, PrepStatus status, bool cancelled = false) {
    KitchenItem::Fields fields;
    fields.id = QString::fromLatin1(id);
    fields.productName = QStringLiteral("Burger");
    fields.quantity = 1;
    fields.prepStatus = status;
    fields.cancelled = cancelled;
    return KitchenItem(fields);
  }

  // Read once per test, so an age is exact however long the test runs.
  QDateTime now = QDateTime::currentDateTimeUtc();
  QWidget host;
  QList<std::pair<QList<QString>, PrepStatus>> moves;
};

TEST_F(KitchenCardTest, MinutesAndColourFollowTheAgeOfTheOrder) {
  struct Case {
    qint64 secondsAgo;
    qint64 minutes;
    QRgb colour;
    bool lateTint;
  };
  // Minutes are rounded down: 599 seconds is 9 minutes and still fresh, 600 is 10 and waiting,
  // 1200 is 20 and late, which also tints the card. An order 300 seconds in the future counts as 0
  // minutes, and 1000 minutes are shown as 999.
  const std::vector<Case> cases = {{9 * 60 + 59, 9, kitchen_colours::fresh, false},
                                   {10 * 60, 10, kitchen_colours::waiting, false},
                                   {20 * 60, 20, kitchen_colours::late, true},
                                   {-300, 0, kitchen_colours::fresh, false},
                                   {1000 * 60, 999, kitchen_colours::late, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.secondsAgo);
    KitchenTicketCard *card = cardOf({line("a", PrepStatus::queued)}, c.secondsAgo);
    EXPECT_EQ(card->minutes(), c.minutes);
    EXPECT_EQ(card->ageColour(), QColor::fromRgba(c.colour));
    EXPECT_EQ(card->glassStyle().tint.has_value(), c.lateTint);
    delete card;
  }
}

TEST_F(KitchenCardTest, FooterOffersWhatTheLineStatesAllow) {
  // Every line ready: only "served", green even when late, moving cancelled lines too.
  KitchenTicketCard *ready =
      cardOf({line("a", PrepStatus::ready), line("x", PrepStatus::queued, true)}, 30 * 60);
  ASSERT_NE(ready->servedButton(), nullptr);
  EXPECT_EQ(ready->allReadyButton(), nullptr);
  // At 30 minutes the card would be tinted late, but a ticket with nothing left to prepare takes
  // the fresh colour instead.
  EXPECT_EQ(ready->glassStyle().tint, QColor::fromRgba(kitchen_colours::fresh));
  click(ready->servedButton());
  ASSERT_EQ(moves.size(), 1);
  // The cancelled line x is still queued, yet it goes along as served; otherwise it would keep the
  // ticket on the board.
  EXPECT_EQ(moves[0].first, (QList<QString>{"a", "x"}));
  EXPECT_EQ(moves[0].second, PrepStatus::served);

  // Only a cancelled line: not all ready, and nothing open to make ready.
  KitchenTicketCard *cancelled = cardOf({line("x", PrepStatus::queued, true)}, 60);
  EXPECT_EQ(cancelled->servedButton(), nullptr);
  ASSERT_NE(cancelled->allReadyButton(), nullptr);
  EXPECT_FALSE(cancelled->allReadyButton()->isTapEnabled());

  // Nothing queued: no start control; queued lines in a narrow card: the icon form.
  KitchenTicketCard *preparing = cardOf({line("a", PrepStatus::preparing)}, 60);
  EXPECT_EQ(preparing->startButton(), nullptr);
  EXPECT_EQ(preparing->startIconButton(), nullptr);
  // Both forms of the start control exist in either card and the width picks the visible one: the
  // icon at 340, the full button at 480. isVisibleTo asks about the card alone, whatever the host
  // shows.
  KitchenTicketCard *narrow =
      cardOf({line("a", PrepStatus::queued), line("b", PrepStatus::ready)}, 60, 340);
  EXPECT_TRUE(narrow->startIconButton()->isVisibleTo(narrow));
  EXPECT_FALSE(narrow->startButton()->isVisibleTo(narrow));
  KitchenTicketCard *wide =
      cardOf({line("a", PrepStatus::queued), line("b", PrepStatus::ready)}, 60, 480);
  EXPECT_TRUE(wide->startButton()->isVisibleTo(wide));
  // Drops the served move recorded by the first card, so the indexes below start at zero.
  moves.clear();
  click(wide->startButton());
  click(wide->allReadyButton());
  ASSERT_EQ(moves.size(), 2);
  // Starting takes the queued line a; making all ready takes a as well and leaves out b, which is
  // ready already. The first click only recorded its move, so a is still queued for the second.
  EXPECT_EQ(moves[0], std::make_pair(QList<QString>{"a"}, PrepStatus::preparing));
  EXPECT_EQ(moves[1], std::make_pair(QList<QString>{"a"}, PrepStatus::ready));
}

// Dismissing sends the cancelled line alone as served and leaves the queued line a untouched. A
// cancelled line has no undo, even beside open ones.
TEST_F(KitchenCardTest, DismissingACancelledLineMarksItServed) {
  KitchenTicketCard *card =
      cardOf({line("x", PrepStatus::queued, true), line("a", PrepStatus::queued)}, 60);
  auto *cancelled = card->findChild<KitchenItemRow *>(QStringLiteral("kitchen-item-x"));
  ASSERT_NE(cancelled, nullptr);
  EXPECT_EQ(cancelled->undoButton(), nullptr);
  click(cancelled->dismissButton());
  ASSERT_EQ(moves.size(), 1);
  EXPECT_EQ(moves[0], std::make_pair(QList<QString>{"x"}, PrepStatus::served));
}

// Cards must survive reloads that change nothing, or a press in progress would lose its widget.
// The order is 125 seconds old, which is 2 minutes; 20 seconds later it is 145, still 2, and the
// cards stay. At 60 seconds later it is 185, which is 3 minutes, and a new card is due.
TEST_F(KitchenCardTest, AReloadOrTickThatChangesNothingKeepsTheCards) {
  KitchenBoard board(scope.read<Translations>(), [](QList<QString>, PrepStatus) {});
  const auto ticket = [&](const char *id, PrepStatus status) {
    KitchenTicket::Fields fields;
    fields.orderId = QString::fromLatin1(id);
    fields.tableName = QStringLiteral("Salon 1");
    fields.createdAt =
        DateTime::fromMicrosecondsSinceEpoch(now.addSecs(-125).toMSecsSinceEpoch() * 1000, true);
    fields.items = {line("l1", status)};
    return KitchenTicket(fields);
  };
  board.setTickets({ticket("o1", PrepStatus::queued), ticket("o2", PrepStatus::queued)}, now, true);
  board.flush();
  ASSERT_EQ(board.cards().size(), 2);
  // Watched, since a new card may take the address of a deleted one.
  const QPointer<KitchenTicketCard> first = board.cards()[0];
  const QPointer<KitchenTicketCard> second = board.cards()[1];

  // The same answer again, and a clock tick within the same minute: the cards stay.
  board.setTickets({ticket("o1", PrepStatus::queued), ticket("o2", PrepStatus::queued)},
                   now.addSecs(20), true);
  board.flush();
  EXPECT_TRUE(first && second);
  EXPECT_EQ(board.cards(), (QList<KitchenTicketCard *>{first, second}));

  // A moved line makes that card anew; a new minute too.
  board.setTickets({ticket("o1", PrepStatus::preparing), ticket("o2", PrepStatus::queued)},
                   now.addSecs(20), true);
  board.flush();
  // Only the card of the changed ticket o1 is replaced; o2 came in the same call and keeps its
  // card.
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  board.setTickets({ticket("o2", PrepStatus::queued)}, now.addSecs(60), true);
  board.flush();
  EXPECT_FALSE(second);
  ASSERT_EQ(board.cards().size(), 1);
  EXPECT_EQ(board.cards()[0]->minutes(), 3);
}

// Right to left the first ticket takes the rightmost column; back left to right it moves.
TEST_F(KitchenCardTest, TheFirstTicketSitsAtTheReadingStart) {
  KitchenBoard board(scope.read<Translations>(), [](QList<QString>, PrepStatus) {});
  KitchenTicket::Fields fields;
  fields.orderId = QStringLiteral("o1");
  fields.tableName = QStringLiteral("Salon 1");
  fields.createdAt = DateTime::fromMicrosecondsSinceEpoch(now.toMSecsSinceEpoch() * 1000, true);
  fields.items = {line("l1", PrepStatus::queued)};
  board.resize(1200, 800);
  board.setLayoutDirection(Qt::RightToLeft);
  board.setTickets({KitchenTicket(fields)}, now, true);
  board.flush();
  ASSERT_EQ(board.cards().size(), 1);
  // QRect::right() is the last column inside the rectangle, so on a board 1200 wide a card at the
  // right edge ends at 1199.
  EXPECT_EQ(board.cards()[0]->geometry().right(), board.width() - 1);
  // No new tickets and no flush follow: the change of direction alone must move the card.
  board.setLayoutDirection(Qt::LeftToRight);
  EXPECT_EQ(board.cards()[0]->x(), 0);
}

TEST(KitchenBoardLayout, ColumnsFollowTheWidth) {
  EXPECT_EQ(KitchenBoard::columnsFor(320), 1);
  EXPECT_EQ(KitchenBoard::columnsFor(700), 2);
  EXPECT_EQ(KitchenBoard::columnsFor(1000), 3);
  // At the rate of the widths above, 10000 would give far more columns; the count stops at 12.
  EXPECT_EQ(KitchenBoard::columnsFor(10000), 12);
}

TEST_F(KitchenScreenTest, TheFourthTicketLandsInTheFirstColumn) {
  for (const char *table : {"t-h1", "t-h2", "t-h3", "t-h4"})
    placeOrder(QString::fromLatin1(table), {{"p-burger", 1}});
  KitchenScreen *screen = showKitchen();
  // The page may be built again meanwhile (new texts), so the board is asked for each time.
  ASSERT_TRUE(waitUntil([&] { return screen->board()->cards().size() == 4; }));
  // A width of 1000 gives three columns, so the card at index 3 starts the second row, below the
  // card at index 0.
  screen->board()->resize(1000, screen->board()->height());
  QTest::qWait(10);
  // Fetched only after the wait, since a rebuilt page would have a different board.
  KitchenBoard *board = screen->board();
  ASSERT_EQ(board->columnCount(), 3);
  const QList<KitchenTicketCard *> cards = board->cards();
  EXPECT_EQ(cards[3]->x(), cards[0]->x());
  EXPECT_GT(cards[3]->y(), cards[0]->y());
  EXPECT_GT(cards[1]->x(), cards[0]->x());
}

// Turns on the base fixture's long names. Tests written for KitchenScreenTest are not run again
// here, as a TEST_F belongs to the fixture it names.
class KitchenLongNamesTest : public KitchenScreenTest {
 protected:
  bool longNames() const override { return true; }
};

TEST_F(KitchenLongNamesTest, KitchenPassesTheScreenCheck) {
  placeOrder(QStringLiteral("t-h1"), {{"p-espresso", 2}, {"p-burger", 1}});
  // Loaded before the check, so each page it builds finds the tickets already there.
  loadedBoard();
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new KitchenScreen(scope); },
      {.translations = &scope.read<Translations>(),
       .prepare = [&](QWidget *built, const screen_check::ScreenLook &) {
         // The cast holds because the builder above makes nothing but KitchenScreen pages.
         auto *screen = static_cast<KitchenScreen *>(built);
         // A failed ASSERT returns from this lambda only, so the check goes on with an empty board
         // and the failure is still recorded.
         ASSERT_TRUE(waitUntil([&] { return !screen->board()->cards().isEmpty(); }));
       }});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
