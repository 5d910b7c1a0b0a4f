/*
 * Turns one JSON object into a Receivable, checking the shape of its collections before reading
 * the fields that are kept.
 */
#include "features/receivables/receivable.h"

#include "models/json_reader.h"

Receivable Receivable::fromJson(const Json &json) {
  const JsonReader read(json, "Receivable");
  // The collections are not kept, but a malformed one means the answer cannot be trusted.
  if (const Json *collections = read.array("collections")) {
    if (!collections->is_array()) read.fail("collections", "must be a list");
    for (const Json &collection : *collections) {
      // The order matters: a key is looked up only after the value is known to be an object that
      // contains it.
      if (!collection.is_object() || !collection.contains("method") ||
          !collection["method"].is_string() || !collection.contains("amount") ||
          !collection["amount"].is_number())
        read.fail("collections", "must hold objects with a text method and a number amount");
    }
  }
  // The values are matched by position, so they must follow the order of Fields; two swapped texts
  // would still compile. Any status other than "settled", or none, leaves the receivable open.
  return Receivable(Fields{
      read.text("id"),
      read.text("customer_name", {}),
      read.text("customer_phone", {}),
      read.text("note", {}),
      read.text("table_name", {}),
      read.integer("amount", 0),
      read.integer("outstanding", 0),
      read.optionalText("status") == QStringLiteral("settled"),
      parseOptionalDate(read.find("created_at")),
      parseOptionalDate(read.find("settled_at")),
  });
}
