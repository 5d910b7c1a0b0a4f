/*
 * Reads one waiter's figures out of a JSON object, passing a fallback for each field.
 */
#include "waiter_stat.h"

#include "json_reader.h"
#include "missing_name.h"

WaiterStat WaiterStat::fromJson(const Json &json) {
  const JsonReader read(json, "WaiterStat");
  return WaiterStat(Fields{read.text("name", missingName()), read.integer("items", 0),
                           read.integer("revenue", 0)});
}
