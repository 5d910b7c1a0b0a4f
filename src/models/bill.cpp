/*
 * Turns one bill object into a Bill, reading its lines, payments and adjustments as lists of
 * nested records.
 */
#include "bill.h"

#include "json_reader.h"

Bill Bill::fromJson(const Json &json) {
  const JsonReader read(json, "Bill");
  // Values fill Fields by position, so this order must follow the struct. Swapping two neighbours
  // of the same type, such as writeoff and tip, would still compile.
  return Bill(Fields{
      read.text("id"),
      read.text("branch_id"),
      read.text("table_id"),
      read.text("table_name"),
      parseBillStatus(read.text("status")),
      read.integer("total"),
      read.dateTime("opened_at"),
      read.recordList<BillItem>("items"),
      read.recordList<Payment>("payments"),
      read.optionalInteger("guest_count"),
      read.optionalInteger("subtotal"),
      read.integer("comp_total", 0),
      read.integer("discount_total", 0),
      read.integer("service_charge", 0),
      read.integer("service_charge_pct", 0),
      read.flag("service_charge_waived", false),
      read.integer("writeoff", 0),
      read.integer("tip", 0),
      read.recordList<Adjustment>("adjustments"),
  });
}
