/*
 * Builds a category's report figures from JSON, falling back to missingName() and zeros.
 */
#include "category_stat.h"

#include "json_reader.h"
#include "missing_name.h"

CategoryStat CategoryStat::fromJson(const Json &json) {
  const JsonReader read(json, "CategoryStat");
  return CategoryStat(Fields{read.text("name", missingName()), read.integer("quantity", 0),
                             read.integer("revenue", 0)});
}
