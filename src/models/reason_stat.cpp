/*
 * Builds a ReasonStat from JSON, with empty texts and zeros as the fallbacks for its fields.
 */
#include "reason_stat.h"

#include "json_reader.h"

ReasonStat ReasonStat::fromJson(const Json &json) {
  const JsonReader read(json, "ReasonStat");
  return ReasonStat(Fields{read.text("kind", QString()), read.text("reason", QString()),
                           read.integer("count", 0), read.integer("amount", 0)});
}
