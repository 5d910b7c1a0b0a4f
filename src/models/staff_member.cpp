#include "staff_member.h"

#include "json_reader.h"

StaffMember StaffMember::fromJson(const Json &json) {
  const JsonReader read(json, "StaffMember");
  const std::optional<QString> status = read.optionalText("status");
  const Json *permissions = read.array("permissions");
  // "created_at" is read the same lenient way and dropped, so it can never fail the reading.
  return StaffMember(Fields{
      read.text("id"),
      read.text("email", QString()),
      read.text("name", QString()),
      parseRole(read.text("role", QString())),
      !status || *status == u"active",
      read.textList("branch_ids"),
      permissions ? permissionsFromKeys(*permissions) : QList<Permission>(),
      read.flag("must_change_password", false),
      parseOptionalDate(read.find("last_login_at")),
  });
}
