/*
 * Reads one adjustment from its JSON object.
 */
#include "adjustment.h"

#include "json_reader.h"

Adjustment Adjustment::fromJson(const Json &json) {
  const JsonReader read(json, "Adjustment");
  // Filled by position: the order must match Fields, and swapped texts would still compile.
  return Adjustment(Fields{
      read.text("id"),
      read.text("kind"),
      read.integer("amount", 0),
      read.optionalText("item_id"),
      read.optionalText("value_type"),
      read.integer("value", 0),
      read.text("reason", QString()),
  });
}
