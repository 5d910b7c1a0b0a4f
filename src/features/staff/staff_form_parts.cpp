/*
 * Builds the shared pieces of a staff form, where the caller owns the selection and the widgets
 * display it. A toggle or a permission change updates the caller's list first and then pushes the
 * result back to the widget.
 */
#include "features/staff/staff_form_parts.h"

#include "features/staff/branch_checklist.h"
#include "features/staff/permission_editor.h"

#include <QPointer>
#include <QSet>

#include <memory>

BranchChecklist *newStaffBranchChecklist(QList<Branch> branches, const QList<QString> &branchIds,
                                         std::function<void(const QString &)> onToggle) {
  auto *checklist = new BranchChecklist(
      std::move(branches), QSet<QString>(branchIds.begin(), branchIds.end()), std::move(onToggle));
  checklist->setObjectName(QStringLiteral("staff-branches"));
  return checklist;
}

void toggleStaffBranch(QList<QString> &branchIds, BranchChecklist *checklist, const QString &id) {
  // removeOne returns false when the id is absent, so toggling a in [a, b] gives [b], and toggling
  // it again gives [b, a].
  if (!branchIds.removeOne(id)) branchIds.append(id);
  if (checklist) checklist->setSelectedIds(QSet<QString>(branchIds.begin(), branchIds.end()));
}

PermissionEditor *newStaffPermissionEditor(QList<Permission> *permissions,
                                           std::function<void()> changed,
                                           const Translations &translations) {
  // The editor keeps no selection: the callback, made before it exists, sets it back.
  auto editor = std::make_shared<QPointer<PermissionEditor>>();
  *editor = new PermissionEditor(
      *permissions,
      [permissions, changed, editor](const QList<Permission> &next) {
        *permissions = next;
        // Empty while the constructor runs and again after the editor is destroyed; next is stored
        // either way.
        if (*editor) (*editor)->setPermissions(next);
        changed();
      },
      true, translations);
  return *editor;
}
