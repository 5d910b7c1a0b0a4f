/*
 * Builds a TopProduct from JSON, with missingName() as the fallback name and empty or zero values
 * elsewhere.
 */
#include "top_product.h"

#include "json_reader.h"
#include "missing_name.h"

TopProduct TopProduct::fromJson(const Json &json) {
  const JsonReader read(json, "TopProduct");
  return TopProduct(Fields{read.text("name", missingName()), read.integer("quantity", 0),
                           read.integer("revenue", 0), read.text("category", QString())});
}
