/*
 * Reads a ticket from JSON and makes copies with other lines, leaving the source as it was.
 */
#include "features/kitchen/kitchen_ticket.h"

#include "models/json_reader.h"

KitchenTicket KitchenTicket::fromJson(const Json &json) {
  const JsonReader read(json, "KitchenTicket");
  // Values must follow the member order of Fields; swapping two texts would still compile.
  return KitchenTicket(Fields{
      read.text("order_id"),
      read.text("table_name", QString()),
      read.text("waiter_name", QString()),
      read.text("note", QString()),
      read.dateTime("created_at"),
      read.recordList<KitchenItem>("items"),
  });
}

KitchenTicket KitchenTicket::withItems(QList<KitchenItem> items) const {
  Fields fields = m_fields;
  fields.items = std::move(items);
  return KitchenTicket(std::move(fields));
}
