/*
 * Reads an open bill from JSON, where each of the four values must be present.
 */
#include "open_bill_summary.h"

#include "json_reader.h"

OpenBillSummary OpenBillSummary::fromJson(const Json &json) {
  const JsonReader read(json, "OpenBillSummary");
  return OpenBillSummary(Fields{read.text("id"), read.integer("total"), read.integer("item_count"),
                                read.dateTime("opened_at")});
}
