#pragma once

#include "features/staff/staff_credentials.h"
#include "models/app_user.h"
#include "models/branch.h"
#include "models/permission.h"
#include "models/staff_member.h"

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
class StateScope;
class ToggleSwitch;
class Translations;

// What the editor leaves for the flow that opened it once it has closed.
struct StaffMemberOutcome {
  bool viewActivity = false;
  std::optional<StaffCredentials> credentials;  // after a password reset
};
using StaffMemberOutcomeSlot = std::shared_ptr<StaffMemberOutcome>;

// One account: changed fields only, disable or enable, a new temporary password, removal.
// Whether it may be changed is decided once, when it opens; otherwise it only shows it.
class StaffMemberSheet : public QWidget {
  Q_OBJECT
 public:
  StaffMemberSheet(StateScope &scope, ModalSurface &surface, QWidget *page, StaffMember member,
                   AppUser me, QList<Branch> allBranches, StaffMemberOutcomeSlot outcome,
                   QWidget *parent = nullptr);

  bool canManage() const { return m_canManage; }
  bool hasChanges() const;
  bool isValid() const;
  bool isSaving() const { return m_saving; }
  bool isActive() const { return m_active; }
  const QList<QString> &branchIds() const { return m_branchIds; }

  GlassTextField *nameField() const { return m_name; }
  FieldNote *nameNote() const { return m_nameNote; }
  FieldNote *branchesNote() const { return m_branchesNote; }
  FieldNote *readOnlyNote() const { return m_readOnly; }
  FieldNote *errorNote() const { return m_error; }
  BranchChecklist *branchChecklist() const { return m_checklist; }
  PermissionEditor *permissionEditor() const { return m_editor; }
  ToggleSwitch *activeSwitch() const { return m_switch; }
  GlassButton *saveButton() const { return m_save; }
  GlassButton *activityButton() const { return m_activity; }
  GlassButton *resetButton() const { return m_reset; }
  GlassButton *removeButton() const { return m_remove; }
  // The read-only rows' values: branches and last sign-in.
  QStringList infoValues() const { return m_infoValues; }

  void toggleBranch(const QString &id);

 private:
  bool branchesChanged() const;
  bool permissionsChanged() const;
  void refresh();
  void fail(const AppError &error);
  void startSaving();
  void closeWithToast(const QString &toast);
  QWidget *infoRow(const QString &icon, const QString &label, const QString &value);
  static QCoro::Task<> save(QPointer<StaffMemberSheet> self);
  static QCoro::Task<> remove(QPointer<StaffMemberSheet> self);
  static QCoro::Task<> reset(QPointer<StaffMemberSheet> self);
  bool stillOpen() const;

  StateScope &m_scope;
  const Translations &m_translations;
  QPointer<ModalSurface> m_surface;
  QPointer<QWidget> m_page;
  StaffMember m_member;
  AppUser m_me;
  bool m_canManage;
  bool m_editPermissions;
  StaffMemberOutcomeSlot m_outcome;
  QList<QString> m_branchIds;
  bool m_active;
  QList<Permission> m_permissions;
  bool m_saving = false;
  QStringList m_infoValues;
  GlassTextField *m_name = nullptr;
  FieldNote *m_nameNote = nullptr;
  BranchChecklist *m_checklist = nullptr;
  FieldNote *m_branchesNote = nullptr;
  PermissionEditor *m_editor = nullptr;
  ToggleSwitch *m_switch = nullptr;
  FieldNote *m_readOnly = nullptr;
  FieldNote *m_error;
  GlassButton *m_save = nullptr;
  GlassButton *m_activity;
  GlassButton *m_reset = nullptr;
  GlassButton *m_remove = nullptr;
};

// Opens the editor over the staff page, then the activity log or the new credentials.
QCoro::Task<> openStaffMember(StateScope &scope, QWidget *page, StaffMember member);
