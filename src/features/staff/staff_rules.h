#pragma once

#include "models/app_user.h"
#include "models/branch.h"
#include "models/role.h"
#include "models/staff_member.h"

#include <QList>
#include <QString>

// The field rules of both staff forms; they trim the text themselves.
bool isValidStaffName(const QString &name);  // 1 to 120 code points
bool isValidEmail(const QString &email);     // at most 254 UTF-16 units, "x@y.z"

// The roles the user may give, in the order they are offered.
QList<Role> assignableRoles(const AppUser &user);
// Whether the user may change the member's account (never his own).
bool canManageMember(const AppUser &user, const StaffMember &member);
// The branches the user may assign.
QList<Branch> visibleBranches(const AppUser &user, const QList<Branch> &branches);
