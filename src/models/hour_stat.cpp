/*
 * Builds an HourStat from a JSON object, reading absent or null figures as 0.
 */
#include "hour_stat.h"

#include "json_reader.h"

HourStat HourStat::fromJson(const Json &json) {
  const JsonReader read(json, "HourStat");
  return HourStat(Fields{read.integer("weekday", 0), read.integer("hour", 0),
                         read.integer("revenue", 0), read.integer("bills", 0)});
}
