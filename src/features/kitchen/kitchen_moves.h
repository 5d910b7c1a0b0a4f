#pragma once

#include "features/kitchen/kitchen_ticket.h"
#include "models/prep_status.h"

#include <QList>
#include <QString>

#include <optional>

// The board as it stands once the lines `ids` are in `status`: served lines leave their
// ticket, and a ticket left without lines leaves the board; the rest keep their places.
QList<KitchenTicket> withLinesMoved(const QList<KitchenTicket> &tickets, const QList<QString> &ids,
                                    PrepStatus status);

// Where a tap takes a line (none: it stays): a cancelled line is acknowledged as served.
std::optional<PrepStatus> advancedStatus(const KitchenItem &item);
// Where a long press or undo takes a line (none: it stays).
std::optional<PrepStatus> steppedBackStatus(const KitchenItem &item);

// The groups of a ticket's live (not cancelled) lines that the card's buttons move.
struct TicketLineGroups {
  QList<QString> queued;
  QList<QString> open;  // not ready yet
  QList<QString> all;   // every line, cancelled ones included
  bool allReady = false;
};
TicketLineGroups lineGroupsOf(const KitchenTicket &ticket);
