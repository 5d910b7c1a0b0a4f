#pragma once

#include "models/branch.h"
#include "models/permission.h"

#include <QList>
#include <QString>

#include <functional>

class BranchChecklist;
class PermissionEditor;
class Translations;

// The branch checklist of a staff form, ticked as branchIds; each tap goes to onToggle.
BranchChecklist *newStaffBranchChecklist(QList<Branch> branches, const QList<QString> &branchIds,
                                         std::function<void(const QString &)> onToggle);

// Ticks the branch or unticks it, keeping the order of ticking, and shows that on the list.
void toggleStaffBranch(QList<QString> &branchIds, BranchChecklist *checklist, const QString &id);

// An editable permission list whose selection lives in *permissions: each change is kept
// there, set back on the editor, and then reported through changed.
PermissionEditor *newStaffPermissionEditor(QList<Permission> *permissions,
                                           std::function<void()> changed,
                                           const Translations &translations);
