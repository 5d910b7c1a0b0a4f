/*
 * Builds a PrepStat from JSON, passing a fallback for each of its fields.
 */
#include "prep_stat.h"

#include "json_reader.h"

PrepStat PrepStat::fromJson(const Json &json) {
  const JsonReader read(json, "PrepStat");
  return PrepStat(Fields{read.text("station", QString()), read.integer("items", 0),
                         read.integer("avg_minutes", 0)});
}
