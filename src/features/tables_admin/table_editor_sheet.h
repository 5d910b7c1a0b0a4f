#pragma once

#include "models/table_info.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class GlassButton;
class GlassChip;
class GlassTextField;
class KitLabel;
class ModalSurface;
class StateScope;
class ToggleSwitch;
class Translations;
class QBoxLayout;

// The sheet that adds a table to a branch or changes or deletes one, with the areas in use
// offered as chips. Its rules follow the typing; a refused save keeps every entry.
class TableEditorSheet : public QWidget {
  Q_OBJECT
 public:
  TableEditorSheet(StateScope &scope, ModalSurface &surface, QWidget *page, QString branchId,
                   QStringList knownAreas, std::optional<TableInfo> table,
                   QWidget *parent = nullptr);

  bool canSave() const;
  bool isSaving() const { return m_saving; }
  bool isActive() const { return m_active; }
  // The areas offered as chips just now.
  QStringList offeredAreas() const;

  GlassTextField *nameField() const { return m_name; }
  GlassTextField *areaField() const { return m_area; }
  GlassTextField *capacityField() const { return m_capacity; }
  KitLabel *nameRule() const { return m_nameRule; }
  KitLabel *areaRule() const { return m_areaRule; }
  KitLabel *capacityRule() const { return m_capacityRule; }
  KitLabel *errorLine() const { return m_error; }
  ToggleSwitch *activeSwitch() const { return m_switch; }
  QList<GlassChip *> chips() const;
  GlassButton *saveButton() const { return m_save; }
  GlassButton *deleteButton() const { return m_delete; }

 private:
  void refresh();
  void rebuildChips();
  void setError(const QString &error);
  void finishWrite(const QString &toast);
  static QCoro::Task<> save(QPointer<TableEditorSheet> self);
  static QCoro::Task<> remove(QPointer<TableEditorSheet> self);

  StateScope &m_scope;
  const Translations &m_translations;
  QPointer<ModalSurface> m_surface;
  QPointer<QWidget> m_page;
  QString m_branchId;
  QStringList m_knownAreas;
  std::optional<TableInfo> m_table;
  bool m_active;
  bool m_saving = false;
  std::optional<QStringList> m_chipAreas;  // none until the chips are first built
  GlassTextField *m_name;
  KitLabel *m_nameRule;
  GlassTextField *m_area;
  KitLabel *m_areaRule;
  QWidget *m_chipBox;
  GlassTextField *m_capacity;
  KitLabel *m_capacityRule;
  ToggleSwitch *m_switch;
  KitLabel *m_error;
  GlassButton *m_save;
  GlassButton *m_delete = nullptr;
};

// showTableEditor: the sheet over `page`; a new table without `table`.
ModalSurface *openTableEditor(StateScope &scope, QWidget *page, const QString &branchId,
                              const QStringList &knownAreas, std::optional<TableInfo> table);
