#pragma once

#include "features/staff/staff_credentials.h"
#include "models/branch.h"
#include "models/permission.h"
#include "models/role.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class BranchChecklist;
class FieldNote;
class GlassButton;
class GlassTextField;
class ModalSurface;
class PermissionEditor;
class SegmentedControl;
class StateScope;
class Translations;
class QVBoxLayout;

// Where a finished form leaves the new account's credentials for the flow that opened it.
using CredentialsSlot = std::shared_ptr<std::optional<StaffCredentials>>;

// The new-member form: name, e-mail, role (with rights for a custom one) and branches,
// checked as they are typed. A refusal keeps everything typed.
class NewStaffSheet : public QWidget {
  Q_OBJECT
 public:
  struct Setup {
    QList<Role> roles;       // the user's assignable roles, never empty
    QList<Branch> branches;  // the branches the user may assign
    Role role = Role::waiter;
    std::optional<QString> branchId;  // preselected
  };
  NewStaffSheet(StateScope &scope, ModalSurface &surface, Setup setup, CredentialsSlot slot,
                QWidget *parent = nullptr);

  bool canCreate() const;
  bool isSaving() const { return m_saving; }
  Role role() const { return m_role; }
  const QList<QString> &branchIds() const { return m_branchIds; }
  const QList<Permission> &permissions() const { return m_permissions; }

  GlassTextField *nameField() const { return m_name; }
  GlassTextField *emailField() const { return m_email; }
  FieldNote *nameNote() const { return m_nameNote; }
  FieldNote *emailNote() const { return m_emailNote; }
  FieldNote *roleHint() const { return m_roleHint; }
  FieldNote *branchesNote() const { return m_branchesNote; }
  FieldNote *errorNote() const { return m_error; }
  SegmentedControl *roleChoice() const { return m_roleChoice; }  // null for a single role
  PermissionEditor *permissionEditor() const { return m_editor; }
  QWidget *permissionSection() const { return m_permissionSection; }
  BranchChecklist *branchChecklist() const { return m_checklist; }  // null without branches
  GlassButton *createButton() const { return m_create; }

  void selectRole(Role role);
  void toggleBranch(const QString &id);

 private:
  void refresh();
  static QCoro::Task<> create(QPointer<NewStaffSheet> self);

  StateScope &m_scope;
  const Translations &m_translations;
  QPointer<ModalSurface> m_surface;
  Setup m_setup;
  CredentialsSlot m_slot;
  Role m_role;
  QList<Permission> m_permissions;
  QList<QString> m_branchIds;  // in the order they were ticked
  bool m_saving = false;
  GlassTextField *m_name;
  GlassTextField *m_email;
  FieldNote *m_nameNote;
  FieldNote *m_emailNote;
  SegmentedControl *m_roleChoice = nullptr;
  FieldNote *m_roleHint;
  QWidget *m_permissionSection;
  PermissionEditor *m_editor;
  BranchChecklist *m_checklist = nullptr;
  FieldNote *m_branchesNote;
  FieldNote *m_error;
  GlassButton *m_create;
};

// Opens the form over the staff page; after a creation it refreshes the list, says so and
// shows the credentials. Nothing happens for a user who may give no role.
QCoro::Task<> openNewStaffMember(StateScope &scope, QWidget *page);
