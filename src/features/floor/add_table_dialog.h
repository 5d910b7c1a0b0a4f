#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class GlassButton;
class GlassTextField;
class ModalSurface;
class StateScope;
class Translations;

// The add-table sheet of the floor: a name and an area, saved for the selected branch. The
// sheet stays open with the typed texts when the server refuses.
class AddTableDialog : public QWidget {
  Q_OBJECT
 public:
  AddTableDialog(StateScope &scope, QString branchId, ModalSurface &surface, QWidget *floor,
                 QWidget *parent = nullptr);

  // Opens the sheet over `floor`.
  static ModalSurface *open(QWidget *floor, StateScope &scope, const QString &branchId);

  GlassTextField *nameField() const { return m_name; }
  GlassTextField *areaField() const { return m_area; }
  GlassButton *saveButton() const { return m_save; }
  bool isSaving() const { return m_saving; }

 private:
  void setSaving(bool saving);
  static QCoro::Task<> save(QPointer<AddTableDialog> self);

  StateScope &m_scope;
  const Translations &m_translations;
  QString m_branchId;
  QPointer<ModalSurface> m_surface;
  QPointer<QWidget> m_floor;
  GlassTextField *m_name;
  GlassTextField *m_area;
  GlassButton *m_save;
  bool m_saving = false;
};
