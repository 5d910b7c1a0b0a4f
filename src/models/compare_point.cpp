/*
 * Builds the comparison period of a report, or nothing when its days cannot be read.
 */
#include "compare_point.h"

#include "json_reader.h"
#include "report_date.h"

std::optional<ComparePoint> ComparePoint::fromJsonIfComplete(const Json &json) {
  // Tested before the reader is made, so null or any other non-object means no comparison.
  if (!json.is_object()) return std::nullopt;
  const JsonReader read(json, "ComparePoint");
  const std::optional<DateTime> from = parseReportDate(read.find("from"));
  const std::optional<DateTime> to = parseReportDate(read.find("to"));
  // Both days are required; one alone also gives nothing.
  if (!from || !to) return std::nullopt;
  return ComparePoint(Fields{
      *from,
      *to,
      read.integer("revenue", 0),
      read.integer("net_revenue", 0),
      read.integer("closed_bills", 0),
      read.integer("average_bill", 0),
      read.integer("guests", 0),
      read.optionalText("until"),
  });
}
