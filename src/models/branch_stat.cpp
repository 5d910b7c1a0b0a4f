/*
 * Builds a branch's report figures from JSON, falling back to missingName() and zeros.
 */
#include "branch_stat.h"

#include "json_reader.h"
#include "missing_name.h"

BranchStat BranchStat::fromJson(const Json &json) {
  const JsonReader read(json, "BranchStat");
  return BranchStat(Fields{read.text("name", missingName()), read.integer("bills", 0),
                           read.integer("revenue", 0)});
}
