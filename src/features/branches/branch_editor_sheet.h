#pragma once

#include "features/branches/branch_details.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class GlassButton;
class GlassTextField;
class KitLabel;
class ModalSurface;
class StateScope;
class ToggleSwitch;
class Translations;

// The sheet that adds a branch or changes or deletes one. Keeps every entry when the server
// refuses, and shows why above its buttons.
class BranchEditorSheet : public QWidget {
  Q_OBJECT
 public:
  BranchEditorSheet(StateScope &scope, ModalSurface &surface, QWidget *page,
                    std::optional<BranchDetails> branch, QWidget *parent = nullptr);

  bool canSave() const;
  bool isSaving() const { return m_saving; }
  bool isActive() const { return m_active; }

  GlassTextField *nameField() const { return m_name; }
  GlassTextField *slugField() const { return m_slug; }  // null for an existing branch
  GlassTextField *addressField() const { return m_address; }
  KitLabel *nameRule() const { return m_nameRule; }
  KitLabel *slugLine() const { return m_slugLine; }
  KitLabel *addressRule() const { return m_addressRule; }
  KitLabel *errorLine() const { return m_error; }
  ToggleSwitch *activeSwitch() const { return m_switch; }
  GlassButton *saveButton() const { return m_save; }
  GlassButton *deleteButton() const { return m_delete; }

 private:
  void refresh();
  void setError(const QString &error);
  static QCoro::Task<> save(QPointer<BranchEditorSheet> self);
  static QCoro::Task<> remove(QPointer<BranchEditorSheet> self);

  StateScope &m_scope;
  const Translations &m_translations;
  QPointer<ModalSurface> m_surface;
  QPointer<QWidget> m_page;
  std::optional<BranchDetails> m_branch;
  bool m_active;
  bool m_saving = false;
  GlassTextField *m_name;
  KitLabel *m_nameRule;
  GlassTextField *m_slug = nullptr;
  KitLabel *m_slugLine;
  GlassTextField *m_address;
  KitLabel *m_addressRule;
  ToggleSwitch *m_switch = nullptr;
  KitLabel *m_error;
  GlassButton *m_save;
  GlassButton *m_delete = nullptr;
};

// showBranchEditor: the sheet over `page`, for a new branch without `branch`.
ModalSurface *openBranchEditor(StateScope &scope, QWidget *page,
                               std::optional<BranchDetails> branch);
