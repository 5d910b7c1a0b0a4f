#include "tenant_info.h"

#include "json_reader.h"

TenantInfo TenantInfo::fromJson(const Json &json) {
  const JsonReader read(json, "TenantInfo");
  Fields fields{read.text("id"), read.text("slug"), read.text("name"), std::nullopt};
  // Only a text is a deletion date, and then it must be a valid one.
  const Json *due = read.find("deletion_due_at");
  if (due && due->is_string()) fields.deletionDueAt = read.dateTime("deletion_due_at");
  return TenantInfo(std::move(fields));
}
