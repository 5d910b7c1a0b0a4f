/*
 * Finds what a waiter or the kitchen sees in a window and drives the bill's payment controls by
 * clicks and keys. The lookups return null or false while a tab, board or tile is not there yet,
 * so they can be polled in a wait. The payment steps use fatal assertions, so after a failure they
 * return early and the caller has to check before going on.
 */
#include "service_steps.h"

#include "design/glass_text_field.h"
#include "design/pressable.h"
#include "design/segmented_control.h"
#include "features/bill/bill_screen.h"
#include "features/bill/payment_panel.h"
#include "features/floor/floor_screen.h"
#include "features/floor/floor_table_tile.h"
#include "features/kitchen/kitchen_board.h"
#include "features/kitchen/kitchen_screen.h"
#include "features/kitchen/kitchen_ticket_card.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace e2e_testing {

FloorTableTile *tileOf(const ClientWindow &window, const QString &tableId) {
  auto *floor = window.tab<FloorScreen>(AppRoute::FloorRoute);
  return floor ? floor->tileFor(tableId) : nullptr;
}

bool tableShows(const ClientWindow &window, const QString &tableId, TableState state) {
  FloorTableTile *tile = tileOf(window, tableId);
  // A missing tile counts as not showing the state, whatever state is asked for.
  return tile && tile->fields().status == state;
}

KitchenTicketCard *ticketOf(const ClientWindow &kitchen, const QString &tableName) {
  auto *screen = kitchen.tab<KitchenScreen>(AppRoute::KitchenRoute);
  if (!screen || !screen->board()) return nullptr;
  // Cards are matched by the table's name, not its id, and the first match wins if a table has
  // several tickets.
  for (KitchenTicketCard *card : screen->board()->cards())
    if (card->ticket().tableName() == tableName) return card;
  return nullptr;
}

void choosePaymentOption(const ClientWindow &window, const QString &option) {
  auto *methods = window.find<SegmentedControl>(QStringLiteral("methods"));
  ASSERT_TRUE(methods);
  // A freshly rebuilt control lays its cells out on the next pass of the event loop.
  QCoreApplication::processEvents();
  const QList<Pressable *> cells = methods->findChildren<Pressable *>();
  // The option's place in the draft picks the cell, so cells and options must keep the same order:
  // the third option has index 2 and clicks cells[2].
  const qsizetype index = window.top<BillScreen>()->paymentPanel()->draft().options.indexOf(option);
  ASSERT_GE(index, 0) << option.toStdString();
  ASSERT_LT(index, cells.size());
  ClientWindow::click(cells[index]);
  // Confirms that the click landed on the wanted option, which would expose a cell order that
  // differs from the draft's.
  ASSERT_EQ(window.top<BillScreen>()->paymentPanel()->selectedMethod(), option);
}

void addSplitLine(const ClientWindow &window, const char *method, const QString &amount) {
  ClientWindow::click(window.find(QStringLiteral("split-method-") + QLatin1String(method)));
  // Found afresh: a refresh of the bill may rebuild the panel.
  auto *field = window.find<GlassTextField>(QStringLiteral("split-amount"));
  ASSERT_TRUE(field);
  // Selecting the old text makes the typed amount replace it. An empty amount sends no keys, so
  // the field keeps what it held.
  field->input()->selectAll();
  QTest::keyClicks(field->input(), amount);
  ClientWindow::click(window.find(QStringLiteral("add-payment")));
}

}  // namespace e2e_testing
