/*
 * Builds a PlacedOrder from JSON, taking its bill from the key "session".
 */
#include "placed_order.h"

#include "json_reader.h"

PlacedOrder PlacedOrder::fromJson(const Json &json) {
  const JsonReader read(json, "PlacedOrder");
  return PlacedOrder(
      Fields{read.text("order_id"), read.flag("replayed", false), read.record<Bill>("session")});
}
