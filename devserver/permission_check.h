#pragma once

#include "tenant_store.h"

// What a user may do: an owner everything; anyone else the own permission list when it names
// any permission, else the preset of the role.
namespace permission_check {
QStringList rolePreset(const QString &role);
// Every permission key, in its fixed order.
const QStringList &allPermissions();
bool allows(const User &user, const QString &permission);
}  // namespace permission_check
