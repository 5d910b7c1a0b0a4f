/*
 * Drives the order screen with real clicks and keystrokes, then compares what the widgets show
 * with the cart, the logged requests, and the bill or floor tile that follows. Most tests open a
 * table from the floor through openOrder, tap product tiles to fill the cart, send it, and wait
 * for the sent toast before they read the log or the bill. Answers arrive through the event loop,
 * so results that depend on them are waited for, not read at once. The last tests count tile
 * paints, look at how single widgets draw, and run the screen check with long names.
 */
#include "features/order/order_screen.h"
#include "core/i18n/translations.h"
#include "design/empty_state.h"
#include "design/glass_back_button.h"
#include "design/glass_button.h"
#include "design/kit_context.h"
#include "design/modal_surface.h"
#include "design/money_text.h"
#include "design/overlay_layer.h"
#include "design/page_scaffold.h"
#include "design/quantity_stepper.h"
#include "design/search_field.h"
#include "features/bill/bill_family.h"
#include "features/floor/floor_screen.h"
#include "features/floor/floor_table_tile.h"
#include "features/menu/branch_products_family.h"
#include "features/menu/order_categories_notifier.h"
#include "features/order/cart_bar.h"
#include "features/order/cart_family.h"
#include "features/order/cart_line_note_field.h"
#include "features/order/cart_lines_list.h"
#include "features/order/cart_panel.h"
#include "features/order/cart_review_sheet.h"
#include "features/order/product_image.h"
#include "features/order/product_tile.h"
#include "features/order/quantity_badge.h"
#include "features/order/remove_one_button.h"
#include "features/order/send_order_button.h"
#include "floor_screens_fixture.h"
#include "printers.h"
#include "run_task.h"
#include "screen_check.h"
#include "shell/offline_banner.h"
#include "tab_walk.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using features_testing::FloorScreensFixture;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

const QString espresso = QStringLiteral("p-espresso");
const QString latte = QStringLiteral("p-latte");
const QString orders = QStringLiteral("/tables/*/orders");

class OrderScreenTest : public FloorScreensFixture {
 protected:
  // Works only while the floor is the top page, since top() gives null for another type. It waits
  // for the table's tile, clicks it, then waits for the espresso tile, so callers can click
  // products at once. GoogleTest's ASSERT macros need a function returning void, hence the
  // EXPECTs.
  OrderScreen *openOrder(const char *tableId) {
    auto *floor = top<FloorScreen>();
    EXPECT_TRUE(waitUntil([&] { return floor && floor->tileFor(QString::fromLatin1(tableId)); }));
    click(floor->tileFor(QString::fromLatin1(tableId)));
    auto *order = top<OrderScreen>();
    EXPECT_TRUE(order);
    EXPECT_TRUE(waitUntil([&] { return order && order->tileFor(espresso); }));
    return order;
  }
  // Finds the cart by table rather than through a page, so a test can still read it after the
  // order page has been left.
  CartNotifier &cartOf(const char *tableId) {
    return scope.read<CartFamily>().of(QString::fromLatin1(tableId));
  }
  static Json postedItems(const RequestLog::Entry &entry) { return entry.body.at("items"); }
};

TEST_F(OrderScreenTest, WaiterOrdersForAFreeTableAndTheFloorShowsItOccupied) {
  OrderScreen *order = openOrder("t-h1");
  click(order->tileFor(espresso));
  click(order->tileFor(espresso));
  click(order->tileFor(latte));
  EXPECT_EQ(order->cart().value().count(), 3);
  EXPECT_EQ(order->tileFor(espresso)->fields().quantity, 2);
  // Two espressos at 7000 and one latte at 11000 make 25000, the same total the floor tile must
  // show at the end.
  EXPECT_EQ(order->cartPanel()->totalText()->amount(), 2 * 7000 + 11000);

  CartLineNoteField *note = order->cartPanel()->lines()->noteFieldFor(latte);
  ASSERT_TRUE(note);
  // The spaces around the words are typed on purpose: the cart must hold the trimmed note, and the
  // posted item the same.
  QTest::keyClicks(note->input(), QStringLiteral(" oat milk "));
  EXPECT_EQ(order->cart().value().lines().find(latte)->note(), QStringLiteral("oat milk"));

  click(order->cartPanel()->sendButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"order.sent"))); }));
  EXPECT_EQ(order->cart().value().count(), 0);
  const auto posted = log().matching("POST", orders);
  ASSERT_EQ(posted.size(), 1u);
  // The whole array is compared, so this also checks that the espresso line, which has no note, is
  // posted without a "note" key.
  EXPECT_EQ(postedItems(posted.front()),
            (Json::array({{{"product_id", "p-espresso"}, {"quantity", 2}},
                          {{"product_id", "p-latte"}, {"quantity", 1}, {"note", "oat milk"}}})));
  const std::optional<Bill> bill = scope.read<BillFamily>().of(QStringLiteral("t-h1")).heldBill();
  ASSERT_TRUE(bill);
  qint64 espressos = 0;
  QString latteNote;
  // Summed over the items, so the check holds whether the bill keeps the espressos as one item of
  // two or as two items of one.
  for (const BillItem &item : bill->items()) {
    if (item.productId() == espresso) espressos += item.quantity();
    if (item.productId() == latte) latteNote = item.note();
  }
  EXPECT_EQ(espressos, 2);
  EXPECT_EQ(latteNote, QStringLiteral("oat milk"));
  EXPECT_TRUE(order->viewBillButton()->isVisibleTo(order));

  ASSERT_TRUE(router->pop());
  auto *floor = top<FloorScreen>();
  ASSERT_TRUE(floor);
  // The tile is looked up again on each pass, so no pointer is kept while the floor takes in the
  // new order.
  EXPECT_TRUE(waitUntil([&] {
    FloorTableTile *tile = floor->tileFor(QStringLiteral("t-h1"));
    return tile && tile->fields().status == TableState::occupied && tile->fields().total == 25000 &&
           tile->fields().itemCount == 3;
  }));
}

// A line's price sits under its name however tall the panel.
TEST_F(OrderScreenTest, CartLinesStayCompact) {
  OrderScreen *order = openOrder("t-h1");
  QTest::qWait(20);
  click(order->tileFor(espresso));
  QTest::qWait(20);
  CartLinesList *lines = order->cartPanel()->lines();
  QLabel *name = nullptr;
  // There is no break, so the last label with this text would win; the test relies on the single
  // espresso line in the cart.
  for (auto *label : lines->findChildren<QLabel *>())
    if (label->text() == QStringLiteral("Espresso")) name = label;
  ASSERT_TRUE(name);
  // Where the texts are drawn, not where their widgets end: a stretched label centres its line.
  const auto drawn = [&](QWidget *widget) {
    // The painted rectangle is relative to its own widget. Moving it by the widget's place in the
    // list puts name and price in the same coordinates. A widget that paints no text gives an
    // empty rectangle, which the ASSERTs below catch.
    const auto runs = screen_check::paintedTexts(widget);
    return runs.empty() ? QRectF() : runs.front().rect.translated(widget->mapTo(lines, QPoint()));
  };
  const QRectF nameText = drawn(name);
  const QRectF priceText = drawn(lines->amountFor(espresso));
  ASSERT_FALSE(nameText.isEmpty());
  ASSERT_FALSE(priceText.isEmpty());
  // Together the two checks allow a gap from -1 up to, but not including, 8: with the name ending
  // at 20, the price may start at 19 but not at 28.
  EXPECT_LT(priceText.top() - nameText.bottom(), 8);
  EXPECT_GE(priceText.top(), nameText.bottom() - 1);
}

// Tab reads the page as it is laid out: the header, the menu, then the cart beside it, each
// row from the reading start, in both directions.
TEST_F(OrderScreenTest, TabFollowsTheReadingOrderOfTheMenuAndTheCart) {
  OrderScreen *order = openOrder("t-h1");
  // The cart needs lines first: their controls are the stops expected beyond the menu.
  click(order->tileFor(espresso));
  click(order->tileFor(latte));
  auto *back = order->findChild<GlassBackButton *>();
  ASSERT_TRUE(back);
  // Mirrored while shown: the order follows the new direction.
  for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    window->setLayoutDirection(direction);
    QTest::qWait(30);
    QList<QWidget *> outOfView;
    const QList<QWidget *> cycle = tab_walk::walk(order, back, 400, &outOfView);
    EXPECT_TRUE(outOfView.isEmpty())
        << "focused out of view: " << tab_walk::nameOf(outOfView.value(0, back)).toStdString();
    // Read the places at rest, where the pinned category bar lies at its place in the page.
    for (QScrollArea *scroll : order->findChildren<QScrollArea *>())
      scroll->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    QList<QWidget *> menu;
    QList<QWidget *> cart;
    // Splits the cycle by whether a widget lies inside the cart panel, keeping the order of focus
    // within each part.
    for (QWidget *w : cycle) (order->cartPanel()->isAncestorOf(w) ? cart : menu) << w;
    QStringList names;
    for (QWidget *w : cycle) names << tab_walk::nameOf(w);
    ASSERT_GE(cart.size(), 2) << int(direction) << names.join(u'\n').toStdString();
    // This holds only if no cart widget is focused before the last menu widget. With five menu
    // stops and three cart stops, entries 5 to 7 of the cycle must be exactly the cart's.
    EXPECT_EQ(cycle.mid(menu.size()), cart) << "the cart after the menu, " << int(direction);
    // The break is compared as text with an empty string, so a failure prints where the order
    // breaks.
    EXPECT_EQ(tab_walk::readingBreak(order, menu).toStdString(), "") << int(direction);
    EXPECT_EQ(tab_walk::readingBreak(order->cartPanel(), cart).toStdString(), "") << int(direction);
  }
  window->setLayoutDirection(Qt::LeftToRight);
}

// The header names the open bill's total in the money format of the window, also when the
// bill was open before the page was built.
TEST_F(OrderScreenTest, TheHeaderShowsTheOpenBillInTheWindowsMoneyFormat) {
  // Not the kit's default format, so a total formatted before the page reached the window shows.
  (new KitContext(window.get()))->setMoney(QStringLiteral("en"), QStringLiteral("TRY"));
  OrderScreen *order = openOrder("t-h1");
  click(order->tileFor(espresso));
  click(order->cartPanel()->sendButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"order.sent"))); }));
  ASSERT_TRUE(router->pop());
  // Pushed by route instead of through the floor, because the tile of a table with an open bill
  // can lead to the bill. By now the bill is known, so the new page can write its total while it
  // is being built.
  ASSERT_TRUE(router->push(
      AppRoute::OrderRoute,
      OrderRouteArgs{QStringLiteral("t-h1"), QStringLiteral("Salon 1"), QStringLiteral("b-hall")}));
  order = top<OrderScreen>();
  ASSERT_TRUE(order);
  const QString subtitle = order->page()->subtitle();
  // One espresso at 7000 reads as 70.00 in this format.
  EXPECT_TRUE(subtitle.contains(QStringLiteral("70.00"))) << subtitle.toStdString();
}

TEST_F(OrderScreenTest, NoteTypedWhileTheOrderIsSentIsNeitherShownNorLost) {
  OrderScreen *order = openOrder("t-h1");
  click(order->tileFor(latte));
  // Holds back one POST for 400 ms, which leaves time to type while the order is still on its way.
  // The check of sending() below proves the test is really in that state.
  faults().delay("POST", orders, 400ms, 1);
  click(order->cartPanel()->sendButton());
  ASSERT_TRUE(order->cart().value().sending());
  CartLineNoteField *note = order->cartPanel()->lines()->noteFieldFor(latte);
  ASSERT_TRUE(note);
  QTest::keyClicks(note->input(), QStringLiteral("no nuts"));
  // What the waiter sees is what the kitchen gets.
  EXPECT_EQ(note->text(), order->cart().value().lines().find(latte)->note());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"order.sent"))); }));
  const auto posted = log().matching("POST", orders);
  ASSERT_EQ(posted.size(), 1u);
  // The line is posted as it stood when the button was clicked, with no note key, although letters
  // were typed before the answer came.
  EXPECT_EQ(postedItems(posted.front()),
            (Json::array({{{"product_id", "p-latte"}, {"quantity", 1}}})));
}

TEST_F(OrderScreenTest, SoldOutProductStaysVisibleButCannotBeAdded) {
  // Done before the page opens, so the menu is already sold out there when the tile is first
  // looked at.
  makeUnavailable(espresso, QStringLiteral("b-hall"));
  OrderScreen *order = openOrder("t-h3");
  ProductTile *tile = order->tileFor(espresso);
  EXPECT_TRUE(tile->fields().soldOut);
  // The state is also part of the accessible name, so a screen reader says it and it is not told
  // by colour alone.
  EXPECT_TRUE(
      tile->accessibleName().endsWith(QStringLiteral(", ") + tr(TextKey(u"menu.sold_out"))));
  click(tile);
  // The second way into the cart: a press held 100 ms beyond the long-press time, which on an
  // available product opens the note sheet. Neither a line nor a sheet may come of it here.
  QTest::mousePress(tile, Qt::LeftButton, {}, tile->rect().center());
  QTest::qWait(tokens::duration::longPress + 100);
  QTest::mouseRelease(tile, Qt::LeftButton, {}, tile->rect().center());
  EXPECT_EQ(order->cart().value().count(), 0);
  EXPECT_FALSE(OverlayLayer::of(window.get()).topSurface());

  // Its placeholder turns grey and faint.
  const QImage soldOut = tile->grab().toImage();
  const QImage available = order->tileFor(latte)->grab().toImage();
  // Samples the same relative point in both pictures, a quarter across and a third down. Grey has
  // little or no HSV saturation, so the sold-out tile must measure below the latte's.
  auto saturationAt = [](const QImage &image) {
    return image.pixelColor(image.width() / 4, image.height() / 3).hsvSaturation();
  };
  EXPECT_LT(saturationAt(soldOut), saturationAt(available));
}

TEST_F(OrderScreenTest, LostAnswerIsRetriedWithTheSameKeyAndPlacedOnce) {
  OrderScreen *order = openOrder("t-h4");
  // Every attempt is dropped: Qt's HTTP client silently resends once when the connection
  // closes before an answer. The fault goes before the user retries.
  faults().dropAfterCommit("POST", orders, -1);
  click(order->tileFor(espresso));
  click(order->cartPanel()->sendButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"order.retry_offline"))); }));
  // The line must survive the lost answer, or there would be nothing left to send again.
  EXPECT_EQ(order->cart().value().count(), 1);
  faults().clear();

  click(order->cartPanel()->sendButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"order.sent"))); }));
  EXPECT_EQ(order->cart().value().count(), 0);
  const auto posted = log().matching("POST", orders);
  // At least two, not exactly two, because the client's own silent resends are logged as well.
  // Each of them must carry the key of the first.
  ASSERT_GE(posted.size(), 2u);
  for (const auto &request : posted)
    EXPECT_EQ(request.body.at("idempotency_key"), posted.at(0).body.at("idempotency_key"));
  const std::optional<Bill> bill = scope.read<BillFamily>().of(QStringLiteral("t-h4")).heldBill();
  ASSERT_TRUE(bill);
  // The server has committed the order and then received it again, yet the bill holds one item of
  // quantity one: the repeated key did not place a second order.
  ASSERT_EQ(bill->items().size(), 1);
  EXPECT_EQ(bill->items().first().quantity(), 1);
}

TEST_F(OrderScreenTest, CompactWindowSendsOnlyFromTheReviewSheet) {
  // At a width of 420 there is no cart panel beside the menu. The cart bar takes its place, and
  // only once the cart has a line.
  resizeWindow(420);
  OrderScreen *order = openOrder("t-w1");
  EXPECT_FALSE(order->cartPanel()->isVisibleTo(order));
  EXPECT_FALSE(order->cartBar()->isVisibleTo(order));
  click(order->tileFor(latte));
  ASSERT_TRUE(order->cartBar()->isVisibleTo(order));
  EXPECT_EQ(order->cartBar()->count(), 1);

  // In a compact window this button opens the review sheet and posts nothing, which the empty log
  // below confirms. The order goes out from the sheet's own button.
  click(order->cartBar()->sendButton());
  ModalSurface *sheet = OverlayLayer::of(window.get()).topSurface();
  ASSERT_TRUE(sheet);
  auto *review = qobject_cast<CartReviewSheet *>(sheet->content());
  ASSERT_TRUE(review);
  EXPECT_EQ(log().matching("POST", orders).size(), 0u);
  click(review->sendButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"order.sent"))); }));
  EXPECT_EQ(log().matching("POST", orders).size(), 1u);
  // Waited for separately, since the toast does not promise that the bar has already gone.
  EXPECT_TRUE(waitUntil([&] { return !order->cartBar()->isVisibleTo(order); }));
}

TEST_F(OrderScreenTest, LeavingWithUnsentLinesAsksOnlyWhileTheFlagIsOn) {
  OrderScreen *order = openOrder("t-w2");
  click(order->tileFor(espresso));
  OverlayLayer &overlay = OverlayLayer::of(window.get());
  // The answer must be set before pop(), because it is the pop that raises the question. Declined,
  // pop() returns false, and both the page and its line stay.
  overlay.answerNextConfirm(false);
  EXPECT_FALSE(router->pop());
  EXPECT_EQ(router->topRoute(), AppRoute::OrderRoute);
  EXPECT_EQ(cartOf("t-w2").value().count(), 1);

  overlay.answerNextConfirm(true);
  // The result is not checked here; what counts is that the route arrives at the floor. Leaving
  // after a yes empties the cart, unlike leaving with the flag off below.
  router->pop();
  ASSERT_TRUE(waitUntil([&] { return router->topRoute() == AppRoute::HomeShellRoute; }));
  EXPECT_EQ(cartOf("t-w2").value().count(), 0);

  // With the flag off nothing is asked: pop() succeeds at once and the line stays in the table's
  // cart.
  setFlag("order.leave_confirm", false);
  order = openOrder("t-w2");
  click(order->tileFor(espresso));
  EXPECT_TRUE(router->pop());
  EXPECT_EQ(cartOf("t-w2").value().count(), 1);  // the lines wait for the waiter
}

class ManagerOrderScreenTest : public OrderScreenTest {
 protected:
  // SetUp asks this virtual function for the account, so overriding it is enough to run the whole
  // test as the manager.
  std::pair<const char *, const char *> account() const override {
    return {"manager@demo.example", "manager-demo-pass"};
  }
};

TEST_F(ManagerOrderScreenTest, ClosingTheBillReachedFromTheOrderKeepsTheUnsentCart) {
  OrderScreen *order = openOrder("t-h1");
  click(order->tileFor(espresso));
  click(order->cartPanel()->sendButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"order.sent"))); }));
  // The button depends on the open bill, which may arrive later than the toast.
  ASSERT_TRUE(waitUntil([&] { return order->viewBillButton()->isVisibleTo(order); }));
  click(order->tileFor(latte));  // not sent yet
  click(order->viewBillButton());
  ASSERT_EQ(router->topRoute(), AppRoute::BillRoute);
  // Guarded, because the page can be destroyed while the event loop runs; the pointer then turns
  // null instead of dangling.
  QPointer<QWidget> bill = topPage();
  Pressable *close = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    // Searched again on each pass, since the button may appear only after the bill has loaded. It
    // must also be visible and enabled, or the click would do nothing.
    close = bill ? bill->findChild<Pressable *>(QStringLiteral("close-bill")) : nullptr;
    return close && close->isVisible() && close->isTapEnabled();
  }));
  click(close);

  // The app's own return asks nothing and throws nothing away.
  ASSERT_TRUE(waitUntil([&] { return router->topRoute() == AppRoute::HomeShellRoute; }));
  // An open surface here would be the leave question, which is for the user's own way back and not
  // for the return after closing.
  EXPECT_FALSE(OverlayLayer::of(window.get()).topSurface());
  EXPECT_EQ(cartOf("t-h1").value().quantityOf(latte), 1);
  EXPECT_EQ(log().count("POST", QStringLiteral("/sessions/*/close")), 1);
}

TEST_F(OrderScreenTest, OrderAndBillPagesShowTheOfflineStripWhileTheChannelIsDown) {
  // Gives the strip of whichever page is on top, or null when there is no page, no strip, or the
  // strip is hidden within the page. The same check therefore serves the order page and the bill
  // page.
  const auto stripOf = [this] {
    OfflineBanner *strip = topPage() ? topPage()->findChild<OfflineBanner *>() : nullptr;
    return strip && strip->isVisibleTo(topPage()) ? strip : nullptr;
  };
  // Open means at full height and at the very top of its parent, so a strip still growing does not
  // count yet.
  const auto stripOpen = [&] {
    OfflineBanner *strip = stripOf();
    return strip && strip->height() == strip->openHeight() && strip->geometry().top() == 0;
  };
  OrderScreen *order = openOrder("t-h1");
  click(order->tileFor(espresso));
  click(order->cartPanel()->sendButton());
  ASSERT_TRUE(waitUntil([&] { return order->viewBillButton()->isVisibleTo(order); }));
  ASSERT_TRUE(stripOf());
  // While online the strip is present but has no height, so the changes below are read from its
  // height and not from its visibility.
  EXPECT_EQ(stripOf()->height(), 0);

  // Emits the signal by hand: the pages see the status change without a connection having to fail.
  emit realtime().statusChanged(RealtimeStatus::offline);
  EXPECT_TRUE(waitUntil(stripOpen)) << "the order page shows no offline strip";
  // Connecting is already enough to close the strip. The bill page below is closed with connected
  // instead, so both statuses are covered.
  emit realtime().statusChanged(RealtimeStatus::connecting);
  EXPECT_TRUE(waitUntil([&] { return stripOf() && stripOf()->height() == 0; }));

  click(order->viewBillButton());
  ASSERT_EQ(router->topRoute(), AppRoute::BillRoute);
  emit realtime().statusChanged(RealtimeStatus::offline);
  EXPECT_TRUE(waitUntil(stripOpen)) << "the bill page shows no offline strip";
  emit realtime().statusChanged(RealtimeStatus::connected);
  EXPECT_TRUE(waitUntil([&] { return stripOf() && stripOf()->height() == 0; }));
}

// The page is made before it is in its window: the bill's total in the subtitle is written
// the way the window writes money, as the panel's and the bill's are.
TEST_F(OrderScreenTest, TheOpenBillInTheSubtitleReadsInTheWindowsMoneyFormat) {
  auto *kit = new KitContext(window.get());
  kit->setMoney(QStringLiteral("en"), QStringLiteral("TRY"));
  const Json item = {{"product_id", "p-latte"}, {"quantity", 1}, {"note", ""}};
  // Places the order straight through the API, so the bill exists without an order page having
  // been open.
  testing_support::runTask(
      api->post(QStringLiteral("/tables/t-h1/orders"),
                Json{{"idempotency_key", "subtitle-money"}, {"items", Json::array({item})}}));
  // The bill is known before the page is made.
  BillNotifier &bill = scope.read<BillFamily>().of(QStringLiteral("t-h1"));
  // Makes the notifier load the bill again, since it has no part in the request above; the wait
  // then ends when a bill is held.
  bill.invalidate();
  ASSERT_TRUE(waitUntil([&] { return bill.heldBill().has_value(); }));
  setFlag("floor.open_bill", false);  // the tile opens the order, not the bill
  OrderScreen *order = openOrder("t-h1");
  ASSERT_TRUE(waitUntil([&] { return order->viewBillButton()->isVisibleTo(order); }));
  EXPECT_EQ(order->page()->subtitle(), tr(TextKey(u"order.bill_open"),
                                          {{QStringLiteral("total"), formatMoney(order, 11000)}}));
  // The comparison above uses formatMoney on the page itself and would also pass if both sides
  // used another format. The literal pins it down: 11000 must read 110.00.
  EXPECT_TRUE(order->page()->subtitle().contains(QStringLiteral("110.00")))
      << order->page()->subtitle().toStdString();
}

TEST_F(OrderScreenTest, SearchIgnoresCaseAndSpacesAndShowsOneGrid) {
  OrderScreen *order = openOrder("t-w3");
  EXPECT_GT(order->sectionIds().size(), 1);
  // Trimmed and compared without case, the search is for "latte". It matches inside words too,
  // which is why "Breakfast Platter" is found beside "Caffè Latte".
  QTest::keyClicks(order->searchField()->input(), QStringLiteral("  LATTE "));
  QStringList names;
  for (ProductTile *tile : order->tiles()) names << tile->fields().name;
  EXPECT_EQ(names,
            (QStringList{QStringLiteral("Caffè Latte"), QStringLiteral("Breakfast Platter")}));
  // No section ids are left while searching: the matches from all categories share one grid.
  EXPECT_TRUE(order->sectionIds().isEmpty());

  order->searchField()->input()->clear();
  QTest::keyClicks(order->searchField()->input(), QStringLiteral("zzz"));
  auto *empty = qobject_cast<EmptyState *>(order->bodyState());
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->title(), tr(TextKey(u"order.no_products")));
}

// Shortcuts only reach the active window.
TEST_F(OrderScreenTest, CtrlFFindsAndCtrlReturnSendsTheCart) {
  OrderScreen *order = openOrder("t-bar");
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  order->setFocus();
  QTest::keyClick(order, Qt::Key_Return, Qt::ControlModifier);  // an empty cart sends nothing
  QTest::keyClick(order, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(order->searchField()->input()->hasFocus());

  click(order->tileFor(espresso));
  // Sent to the search field, which has the focus, so the shortcut must also work while the user
  // is typing there.
  QTest::keyClick(order->searchField()->input(), Qt::Key_Return, Qt::ControlModifier);
  // Exactly one request also proves the earlier press: had the empty cart been sent, there would
  // be two.
  EXPECT_TRUE(
      waitUntil([&] { return requests("POST", QStringLiteral("/tables/t-bar/orders")) == 1; }));
}

TEST_F(OrderScreenTest, TileBadgeRemoveButtonAndStepperFollowTheCart) {
  OrderScreen *order = openOrder("t-bar");
  ProductTile *tile = order->tileFor(espresso);
  EXPECT_FALSE(tile->removeButton()->isVisibleTo(tile));
  // The target of the scale is read, not its current value, so the check need not wait for an
  // animation.
  EXPECT_EQ(tile->badge()->targetScale(), 0);
  click(tile);
  EXPECT_TRUE(tile->removeButton()->isVisibleTo(tile));
  EXPECT_EQ(tile->badge()->targetScale(), 1);
  click(tile->removeButton());
  EXPECT_EQ(order->cart().value().count(), 0);
  EXPECT_EQ(tile->badge()->targetScale(), 0);
  EXPECT_FALSE(tile->removeButton()->isVisibleTo(tile));

  click(tile);
  // Starts just below the limit: the first click on plus goes from 98 to 99, and the second must
  // leave it there.
  order->cart().setQuantity(espresso, 98);
  QuantityStepper *stepper = order->cartPanel()->lines()->stepperFor(espresso);
  ASSERT_TRUE(stepper);
  click(stepper->plusButton());
  click(stepper->plusButton());
  EXPECT_EQ(order->cart().value().quantityOf(espresso), 99);
  order->cart().setQuantity(espresso, 1);
  // Going down from one removes the line altogether instead of keeping it at zero. The panel is
  // then empty, so the hint shows and sending is disabled.
  click(stepper->minusButton());
  EXPECT_FALSE(order->cart().value().lines().find(espresso));
  EXPECT_TRUE(order->cartPanel()->hint()->isVisibleTo(order->cartPanel()));
  EXPECT_FALSE(order->cartPanel()->sendButton()->isTapEnabled());
}

// Each product tile's paints, and where in the window it was first painted.
class TilePaints : public QObject {
 public:
  // A filter on the application object sees the events of all widgets in this thread, including
  // tiles that do not exist yet when counting starts. The destructor takes it off again, so each
  // block below counts only its own paints.
  TilePaints() { QCoreApplication::instance()->installEventFilter(this); }
  ~TilePaints() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject *watched, QEvent *event) override {
    auto *tile = qobject_cast<ProductTile *>(watched);
    if (!tile || event->type() != QEvent::Paint) return false;
    // Kept from the first paint only and in window coordinates, so a tile that moves afterwards no
    // longer matches its recorded place.
    if (!places.contains(tile)) places.insert(tile, tile->mapTo(tile->window(), QPoint(0, 0)));
    ++counts[tile];
    // Returning false lets the paint go on as usual; the filter only watches.
    return false;
  }
  QHash<QObject *, QPoint> places;
  QHash<QObject *, int> counts;
};

// A long menu of many categories, as it arrives, refreshed, and when the page is opened with
// it known: the page is painted laid out (no tile painted at a place it then leaves) and once,
// and only the tiles within a view's height of the view are made, however many sections lie
// below or above.
TEST_F(OrderScreenTest, ALongMenuPaintsOnceSettledAndMakesOnlyTheTilesNearTheView) {
  // Without motion first: a page transition paints the page beneath it as it goes.
  auto *kit = new KitContext(window.get());
  kit->setAccessibility({.highContrast = false, .reduceMotion = true});
  OrderScreen *order = openOrder("t-h1");
  QList<Category> categories;
  QList<Product> products;
  // Twelve categories of forty dishes make 480 products, far more than fit near the view.
  for (int c = 0; c < 12; ++c) {
    Category::Fields category;
    category.id = QStringLiteral("c-long-%1").arg(c);
    category.name = QStringLiteral("Category %1").arg(c + 1);
    category.sort = c;
    category.isActive = true;
    categories << Category(category);
    for (int i = 0; i < 40; ++i) {
      Product::Fields product;
      product.id = QStringLiteral("p-long-%1-%2").arg(c).arg(i);
      product.categoryId = category.id;
      product.name = QStringLiteral("Dish %1 of category %2").arg(i + 1).arg(c + 1);
      product.price = 1000 + i;
      product.isActive = true;
      products << Product(product);
    }
  }
  // What an earlier page left to delete goes first: a child deleted repaints where it was.
  auto idle = [] { QTest::qWait(50); };
  // Waits for all twelve sections and a first paint, lets the page settle, then judges each tile
  // that exists. The label names the phase in failure messages; once asks for exactly one paint
  // per painted tile.
  auto check = [&](OrderScreen *screen, const TilePaints &paints, const char *when, bool once) {
    ASSERT_TRUE(waitUntil([&] {
      return screen->sectionIds().size() == 12 && !paints.places.isEmpty();
    })) << when;
    idle();
    QWidget *viewport = screen->page()->scrollArea()->viewport();
    // For a view 600 high this accepts tiles that touch the band from -1200 to 1800, counted from
    // the top of the view.
    const int reach = 2 * viewport->height();
    const QRect near = viewport->rect().adjusted(0, -reach, 0, reach);
    const QList<ProductTile *> made = screen->findChildren<ProductTile *>();
    // Guards the loop below, which would pass without checking anything if no tiles had been made.
    EXPECT_GT(made.size(), 4) << when;
    for (ProductTile *tile : made) {
      const QPoint at = tile->mapTo(viewport, QPoint(0, 0));
      EXPECT_TRUE(near.intersects(QRect(at, tile->size())))
          << when << ": " << tile->fields().name.toStdString() << " made at " << at.y()
          << " of a view " << viewport->height() << " high";
      // Tiles made ahead outside the view may not have been painted yet, so they have no place to
      // compare.
      if (!paints.places.contains(tile)) continue;
      EXPECT_EQ(paints.places.value(tile), tile->mapTo(tile->window(), QPoint(0, 0)))
          << when << ": " << tile->fields().name.toStdString() << " first painted elsewhere";
      if (once) {
        EXPECT_EQ(paints.counts.value(tile), 1)
            << when << ": " << tile->fields().name.toStdString() << " painted again";
      }
    }
  };
  {
    idle();
    TilePaints paints;
    // Sets the notifiers' data directly, replacing the menu from the server in one step, so the
    // moment of arrival is known.
    scope.read<OrderCategoriesNotifier>().setData(categories);
    scope.read<BranchProductsFamily>().products(QStringLiteral("b-hall"))->setData(products);
    check(order, paints, "as it arrives", true);
  }
  {
    // A price changed elsewhere while the reader is halfway down: the new body keeps the place.
    QScrollBar *bar = order->page()->scrollArea()->verticalScrollBar();
    // A scroll bar clamps its value to its maximum, so without this check a shorter page would
    // make the position tested below meaningless.
    ASSERT_GT(bar->maximum(), 6000);
    bar->setValue(6000);
    idle();
    TilePaints paints;
    // Index 200 is the first dish of the sixth category (5 * 40 + 0). Its price goes from 1000 to
    // 2500, while its id and place stay the same.
    Product::Fields changed = products[200].data();
    changed.price = 2500;
    products[200] = Product(changed);
    scope.read<BranchProductsFamily>().products(QStringLiteral("b-hall"))->setData(products);
    check(order, paints, "refreshed halfway down", true);
    EXPECT_EQ(bar->value(), 6000);
  }
  // Pushed again, and with the transition, whose picture of the page is taken as it is shown.
  for (const bool motion : {false, true}) {
    // The first round runs without motion and demands a single paint. The second runs with the
    // transition, which paints tiles an extra time, so only their places are checked.
    kit->setAccessibility({.highContrast = false, .reduceMotion = !motion});
    ASSERT_TRUE(router->pop());
    auto *floor = top<FloorScreen>();
    ASSERT_TRUE(waitUntil([&] { return floor && floor->tileFor(QStringLiteral("t-h2")); }));
    idle();
    TilePaints paints;
    click(floor->tileFor(QStringLiteral("t-h2")));
    auto *again = top<OrderScreen>();
    ASSERT_TRUE(again);
    check(again, paints,
          motion ? "opened with the menu known, moving" : "opened with the menu known", !motion);
  }
}

TEST(ProductImage, PlaceholderDependsOnlyOnTheName) {
  // The pair is picked by the sum of the name's code units modulo 4: "A" is 65, "" is 0.
  EXPECT_EQ(ProductImage::baseColour(QStringLiteral("A"), false), QColor::fromRgba(0xFFEBDDBF));
  EXPECT_EQ(ProductImage::baseColour(QStringLiteral("A"), true), QColor::fromRgba(0xFF6B5A3A));
  EXPECT_EQ(ProductImage::baseColour(QString(), false), QColor::fromRgba(0xFFF2C9A8));
  EXPECT_EQ(ProductImage::baseColour(QStringLiteral("Tea"), false),
            ProductImage::baseColour(QStringLiteral("Tea"), false));
  // The initial is put in upper case, accented letters included, and an empty name has none.
  EXPECT_EQ(ProductImage::initial(QStringLiteral("éclair")), QStringLiteral("É"));
  EXPECT_EQ(ProductImage::initial(QString()), QString());
  // The limit itself belongs to the larger side: 140 gives three lines, anything just below it
  // two.
  EXPECT_EQ(ProductTile::nameLinesFor(140), 3);
  EXPECT_EQ(ProductTile::nameLinesFor(139.5), 2);
}

// A name that does not fit its lines takes one smaller, tighter step, and keeps it when the
// step is not enough and the ellipsis cuts it anyway.
TEST(ProductTile, ANameThatDoesNotFitIsDrawnOneStepSmaller) {
  QWidget host;
  host.resize(400, 400);
  host.show();
  // The tile lives only inside this lambda, so the painted runs and the shrunk state are both
  // copied out before it is destroyed.
  const auto nameRuns = [&](const QString &name) {
    ProductTile::Fields fields;
    fields.name = name;
    fields.price = 7000;
    ProductTile tile(fields, nullptr, &host);
    tile.resize(170, 260);
    tile.show();
    std::vector<screen_check::PaintedText> runs;
    for (const auto &run : screen_check::paintedTexts(&tile))
      if (!run.text.contains(QRegularExpression(QStringLiteral("\\d")))) runs.push_back(run);
    return std::make_pair(runs, tile.nameShrunk());
  };
  const auto [plainRuns, plainShrunk] = nameRuns(QStringLiteral("Latte"));
  ASSERT_FALSE(plainRuns.empty());
  EXPECT_FALSE(plainShrunk);
  const auto [runs, shrunk] =
      nameRuns(QStringLiteral("Slow-roasted Anatolian lamb shoulder with smoked aubergine purée, "
                              "pomegranates, flatbreads"));
  ASSERT_FALSE(runs.empty());
  EXPECT_TRUE(shrunk);
  // The margin of half a unit keeps a mere rounding difference from passing as the smaller step.
  EXPECT_LT(runs.front().rect.height(), plainRuns.front().rect.height() - 0.5);
  EXPECT_TRUE(runs.back().text.endsWith(QChar(0x2026)));
}

class OrderLongNamesTest : public OrderScreenTest {
 protected:
  bool longNames() const override { return true; }
  // The screens below are built directly and not opened from a tile, so the arguments a route
  // would carry are given here, with a long table name.
  const OrderRouteArgs longArgs{QStringLiteral("t-h1"),
                                QStringLiteral("Garden terrace by the fountain, window 1"),
                                QStringLiteral("b-hall")};
};

// The long product in the cart with the longest note, and a second line under it.
TEST_F(OrderLongNamesTest, OrderScreenPassesTheScreenCheck) {
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new OrderScreen(scope, longArgs); },
      {.translations = &scope.read<Translations>(),
       .prepare = [&](QWidget *screen, const screen_check::ScreenLook &) {
         auto *order = static_cast<OrderScreen *>(screen);
         ASSERT_TRUE(waitUntil([&] { return order->tileFor(espresso) && order->tileFor(latte); }));
         // The cart belongs to the scope and outlives each screen built for a look. Once filled it
         // is left alone, as more clicks would raise the quantities from one look to the next.
         if (cartOf("t-h1").value().count() > 0) return;
         click(order->tileFor(espresso));
         click(order->tileFor(latte));
         cartOf("t-h1").setNote(espresso, screen_check::longNote());
       }});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The note sheet of the long product, opened by a long press, with the longest note typed.
TEST_F(OrderLongNamesTest, NoteSheetPassesTheScreenCheck) {
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new OrderScreen(scope, longArgs); },
      {.translations = &scope.read<Translations>(),
       .prepare = [&](QWidget *screen, const screen_check::ScreenLook &) {
         auto *order = static_cast<OrderScreen *>(screen);
         ASSERT_TRUE(waitUntil([&] { return order->tileFor(espresso); }));
         ProductTile *tile = order->tileFor(espresso);
         // The press is passed in as an action, so that openSheet can run it and then report
         // whether a sheet came up.
         ASSERT_TRUE(screen_check::openSheet(order, [&] {
           // Held until the long press has fired, however late a busy machine runs its timer.
           QSignalSpy held(tile, &Pressable::longPressed);
           QTest::mousePress(tile, Qt::LeftButton, {}, tile->rect().center());
           waitUntil([&] { return held.count() > 0; }, std::chrono::seconds(10));
           QTest::mouseRelease(tile, Qt::LeftButton, {}, tile->rect().center());
         }));
         cartOf("t-h1").setNote(espresso, screen_check::longNote());
       }});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
