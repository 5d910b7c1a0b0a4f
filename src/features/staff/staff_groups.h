#pragma once

#include "models/role.h"
#include "models/staff_member.h"

#include <QList>
#include <QString>

#include <utility>

using StaffGroups = QList<std::pair<Role, QList<StaffMember>>>;

// The members matching the query (name or e-mail, ignoring case) by role, in the order owner,
// manager, custom, waiter, kitchen; roles without a match are left out.
StaffGroups groupStaffByRole(const QList<StaffMember> &members, const QString &query);
