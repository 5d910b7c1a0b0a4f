/*
 * Builds an area's report figures from JSON, passing a fallback for all three fields.
 */
#include "area_stat.h"

#include "json_reader.h"

AreaStat AreaStat::fromJson(const Json &json) {
  const JsonReader read(json, "AreaStat");
  return AreaStat(
      Fields{read.text("area", QString()), read.integer("bills", 0), read.integer("revenue", 0)});
}
