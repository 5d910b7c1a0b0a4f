/*
 * Reads a branch's JSON into Fields, checking created_at first so that a missing or null one
 * leaves createdAt unset instead of being parsed as a date.
 */
#include "features/branches/branch_details.h"

#include "models/json_reader.h"

BranchDetails BranchDetails::fromJson(const Json &json) {
  const JsonReader read(json, "BranchDetails");
  Fields fields;
  fields.id = read.text("id");
  fields.slug = read.text("slug");
  fields.name = read.text("name");
  fields.address = read.optionalText("address");
  fields.isActive = read.flag("is_active", true);
  if (const Json *created = read.find("created_at"); created && !created->is_null())
    fields.createdAt = read.dateTime("created_at");
  return BranchDetails(std::move(fields));
}
