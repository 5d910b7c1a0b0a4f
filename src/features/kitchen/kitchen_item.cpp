/*
 * Reads a ticket line from JSON and makes copies of it in another preparation state.
 */
#include "features/kitchen/kitchen_item.h"

#include "models/json_reader.h"

KitchenItem KitchenItem::fromJson(const Json &json) {
  const JsonReader read(json, "KitchenItem");
  // Wrong types fail the line; null and absent take the fallbacks.
  const std::optional<QString> station = read.optionalText("station");
  // Null or absent becomes an empty string below, which leaves the fallback to the parse
  // functions.
  const std::optional<QString> prepStatus = read.optionalText("prep_status");
  // Only the exact text "cancelled" sets the flag; an empty optional compares unequal and gives
  // false.
  const std::optional<QString> status = read.optionalText("status");
  return KitchenItem(Fields{
      read.text("id"),
      read.text("product_name"),
      read.integer("quantity"),
      read.text("note", QString()),
      parseStation(station.value_or(QString())),
      parsePrepStatus(prepStatus.value_or(QString())),
      status == QStringLiteral("cancelled"),
      read.optionalText("cancel_reason"),
  });
}

KitchenItem KitchenItem::withPrepStatus(PrepStatus status) const {
  Fields fields = m_fields;
  fields.prepStatus = status;
  return KitchenItem(std::move(fields));
}
