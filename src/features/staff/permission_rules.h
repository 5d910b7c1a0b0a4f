#pragma once

#include "models/permission.h"

#include <QList>
#include <QString>

#include <utility>

// The groups in which rights are offered, in order: "service", "manage", "insight".
const QList<std::pair<QString, QList<Permission>>> &permissionGroups();
// The rights a right needs beside it (closing a bill needs the floor).
QList<Permission> permissionRequires(Permission permission);
// The right's wire key with "_" for ".": the suffix of its "perms." and "perms_hint." texts.
QString permissionTextKey(Permission permission);
// The selection with every right its members require, in canonical order, each once.
QList<Permission> normalizePermissions(const QList<Permission> &selection);
// Whether a right of the selection requires this one (it is then ticked and locked).
bool isImpliedPermission(Permission permission, const QList<Permission> &selection);
