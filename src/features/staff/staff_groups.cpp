/*
 * Splits the staff into role sections with one pass over the members for each role, so members
 * keep their incoming order inside a section; a blank query matches everyone.
 */
#include "features/staff/staff_groups.h"

StaffGroups groupStaffByRole(const QList<StaffMember> &members, const QString &query) {
  const QString q = query.trimmed().toLower();
  StaffGroups groups;
  for (const Role role : {Role::owner, Role::manager, Role::custom, Role::waiter, Role::kitchen}) {
    QList<StaffMember> found;
    for (const StaffMember &member : members) {
      if (member.role() != role) continue;
      if (q.isEmpty() || member.name().toLower().contains(q) ||
          member.email().toLower().contains(q))
        found << member;
    }
    if (!found.isEmpty()) groups.append({role, std::move(found)});
  }
  return groups;
}
