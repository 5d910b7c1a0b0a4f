/*
 * Turns one record of the log from JSON into an AuditEntry and tells whether it has anything to
 * open. The two questions at the end look only at the fields kept by fromJson().
 */
#include "features/activity/audit_entry.h"

#include "models/json_reader.h"

namespace {
// An absent key gives none, while a list or a number under it is refused.
std::optional<Json> optionalObject(const JsonReader &read, std::string_view key) {
  const Json *value = read.find(key);
  if (!value) return std::nullopt;
  if (!value->is_object()) read.fail(key, "must be an object");
  return *value;
}

// An empty object counts like none.
bool holdsValues(const std::optional<Json> &object) {
  return object && !object->empty();
}
}  // namespace

AuditEntry AuditEntry::fromJson(const Json &json) {
  const JsonReader read(json, "AuditEntry");
  // Neither is kept, but a value of another kind means the entry is not what it claims.
  read.optionalText("entity");
  read.optionalText("entity_id");
  // The values fill Fields by position, so their order must follow the struct's.
  return AuditEntry(Fields{
      read.text("id"),
      read.text("action", QString()),
      read.dateTime("created_at"),
      read.optionalText("actor_id"),
      read.text("actor_role", QString()),
      read.optionalText("branch_id"),
      optionalObject(read, "before"),
      optionalObject(read, "after"),
      read.text("ip", QString()),
  });
}

bool AuditEntry::hasDetails() const {
  return hasRawData() || !m_fields.ip.isEmpty();
}

bool AuditEntry::hasRawData() const {
  return holdsValues(m_fields.before) || holdsValues(m_fields.after);
}
