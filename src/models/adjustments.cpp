/*
 * Reads the figures from the report object.
 */
#include "adjustments.h"

#include "json_reader.h"

Adjustments Adjustments::fromJson(const Json &json) {
  const JsonReader read(json, "Adjustments");
  // Positional: the seven integers share one type, so a swapped pair would compile and silently
  // exchange two figures. The order must follow Fields.
  return Adjustments(Fields{
      read.integer("gross_sales", 0),
      read.integer("discounts", 0),
      read.integer("comps", 0),
      read.integer("writeoffs", 0),
      read.integer("service_charges", 0),
      read.integer("net_revenue", 0),
      read.integer("tips", 0),
      read.recordList<ReasonStat>("adjustments_by_reason"),
      read.recordList<StaffAdjustStat>("adjustments_by_staff"),
  });
}
