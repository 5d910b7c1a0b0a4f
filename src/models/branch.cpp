/*
 * Builds a Branch from JSON, reading only the address as optional.
 */
#include "branch.h"

#include "json_reader.h"

Branch Branch::fromJson(const Json &json) {
  const JsonReader read(json, "Branch");
  return Branch(
      Fields{read.text("id"), read.text("slug"), read.text("name"), read.optionalText("address")});
}
