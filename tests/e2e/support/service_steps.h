#pragma once

#include "client_window.h"
#include "features/floor/table_state.h"

#include <QString>

class FloorTableTile;
class KitchenTicketCard;

// What the waiter and the kitchen see and tap while a table is served.
namespace e2e_testing {

// The tile of a table on the window's floor tab, once built.
FloorTableTile *tileOf(const ClientWindow &window, const QString &tableId);
// Whether the window's floor shows the table in that state.
bool tableShows(const ClientWindow &window, const QString &tableId, TableState state);
// The ticket of a table on the window's kitchen board.
KitchenTicketCard *ticketOf(const ClientWindow &kitchen, const QString &tableName);
// Picks a payment option of the open bill's method control.
void choosePaymentOption(const ClientWindow &window, const QString &option);
// Adds a split line of `method` to the open bill; an empty amount takes what remains.
void addSplitLine(const ClientWindow &window, const char *method, const QString &amount);

}  // namespace e2e_testing
