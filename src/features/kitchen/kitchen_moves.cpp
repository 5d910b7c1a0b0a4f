/*
 * Holds the rules for moving kitchen lines, as plain functions that change nothing they are given.
 * One builds a new board with the named lines in a new state, two give the next or previous state
 * of a line, and one sorts a ticket's lines into the id lists its buttons send.
 */
#include "features/kitchen/kitchen_moves.h"

QList<KitchenTicket> withLinesMoved(const QList<KitchenTicket> &tickets, const QList<QString> &ids,
                                    PrepStatus status) {
  QList<KitchenTicket> board;
  board.reserve(tickets.size());
  for (const KitchenTicket &ticket : tickets) {
    QList<KitchenItem> items;
    items.reserve(ticket.items().size());
    for (const KitchenItem &item : ticket.items()) {
      // Lines not named are copied as they are. A named line moved to served is appended by
      // neither branch, which is how it leaves the ticket.
      if (!ids.contains(item.id())) {
        items.append(item);
      } else if (status != PrepStatus::served) {
        items.append(item.withPrepStatus(status));
      }
    }
    if (!items.isEmpty()) board.append(ticket.withItems(std::move(items)));
  }
  return board;
}

std::optional<PrepStatus> advancedStatus(const KitchenItem &item) {
  if (item.cancelled()) return PrepStatus::served;
  switch (item.prepStatus()) {
    case PrepStatus::queued:
      return PrepStatus::preparing;
    case PrepStatus::preparing:
      return PrepStatus::ready;
    case PrepStatus::ready:
    case PrepStatus::served:
      break;
  }
  return std::nullopt;
}

// Looks at the preparation state only, so a cancelled line in preparation still yields queued; the
// row keeps that from being used.
std::optional<PrepStatus> steppedBackStatus(const KitchenItem &item) {
  switch (item.prepStatus()) {
    case PrepStatus::ready:
      return PrepStatus::preparing;
    case PrepStatus::preparing:
      return PrepStatus::queued;
    case PrepStatus::queued:
    case PrepStatus::served:
      break;
  }
  return std::nullopt;
}

TicketLineGroups lineGroupsOf(const KitchenTicket &ticket) {
  TicketLineGroups groups;
  qsizetype live = 0;
  qsizetype ready = 0;
  for (const KitchenItem &item : ticket.items()) {
    groups.all.append(item.id());
    if (item.cancelled()) continue;
    ++live;
    if (item.prepStatus() == PrepStatus::queued) groups.queued.append(item.id());
    if (item.prepStatus() != PrepStatus::ready) groups.open.append(item.id());
    if (item.prepStatus() == PrepStatus::ready) ++ready;
  }
  // With two ready lines and one cancelled, live and ready are both 2 and the ticket counts as
  // ready. The live > 0 test keeps a ticket of only cancelled lines from counting too.
  groups.allReady = live > 0 && ready == live;
  return groups;
}
