/*
 * Builds a Payment from a JSON object, leaving the customer empty whatever the object holds.
 */
#include "payment.h"

#include "json_reader.h"

Payment Payment::fromJson(const Json &json) {
  const JsonReader read(json, "Payment");
  return Payment(Fields{read.text("method"), read.integer("amount"), std::nullopt,
                        read.optionalText("reversal_of")});
}
