/*
 * Builds one bill line from JSON, reducing the wire's status text to a single cancelled flag.
 */
#include "bill_item.h"

#include "json_reader.h"

BillItem BillItem::fromJson(const Json &json) {
  const JsonReader read(json, "BillItem");
  // Kept as a pointer because the status may be absent. The checks below must run in this order:
  // null, then type, then text.
  const Json *status = read.find("status");
  return BillItem(Fields{
      read.text("id"),
      read.text("product_id"),
      read.text("product_name"),
      read.integer("unit_price"),
      read.integer("quantity"),
      read.text("note", QString()),
      // Any other status, of any type, is a live line.
      status && status->is_string() && status->get_ref<const std::string &>() == "cancelled",
      read.text("waiter_id"),
      read.dateTime("created_at"),
      read.optionalText("cancel_reason"),
      read.text("prep_status", QStringLiteral("served")),
  });
}
