/*
 * Builds a StaffAdjustStat from JSON, with missingName() as the fallback for the name and zero for
 * each of the figures.
 */
#include "staff_adjust_stat.h"

#include "json_reader.h"
#include "missing_name.h"

StaffAdjustStat StaffAdjustStat::fromJson(const Json &json) {
  const JsonReader read(json, "StaffAdjustStat");
  return StaffAdjustStat(Fields{read.text("name", missingName()), read.integer("discounts", 0),
                                read.integer("comps", 0), read.integer("writeoffs", 0),
                                read.integer("tips", 0)});
}
