/*
 * Builds a Product from JSON. Fields is filled by position, so the reads must stay in the order of
 * its members; the price has no fallback, unlike the description.
 */
#include "product.h"

#include "json_reader.h"

Product Product::fromJson(const Json &json) {
  const JsonReader read(json, "Product");
  return Product(Fields{
      read.text("id"),
      read.text("category_id"),
      read.text("name"),
      read.text("description", QString()),
      read.integer("price"),
      read.flag("is_active", true),
      read.textList("allergens"),
      read.nonEmptyText("image_url"),
      read.optionalInteger("effective_price"),
      read.optionalInteger("price_override"),
      read.optionalFlag("is_available"),
  });
}
