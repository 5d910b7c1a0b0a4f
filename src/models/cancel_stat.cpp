/*
 * Builds one cancellation reason's report figures from JSON, with fallbacks for all three values.
 */
#include "cancel_stat.h"

#include "json_reader.h"

CancelStat CancelStat::fromJson(const Json &json) {
  const JsonReader read(json, "CancelStat");
  return CancelStat(Fields{read.text("reason", QString()), read.integer("quantity", 0),
                           read.integer("amount", 0)});
}
