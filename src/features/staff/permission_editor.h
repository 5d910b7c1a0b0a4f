#pragma once

#include "design/pressable.h"
#include "models/permission.h"

#include <QList>
#include <QWidget>

#include <functional>

class KitLabel;
class Translations;

// One right of the editor: a check box, its name and its hint (or why it is locked).
class PermissionRow : public Pressable {
  Q_OBJECT
 public:
  PermissionRow(Permission permission, const Translations &translations, QWidget *parent = nullptr);

  Permission permission() const { return m_permission; }
  // Ticked: selected or required by a selected right. Implied rows are locked.
  void setState(bool ticked, bool implied, bool editable);
  bool isTicked() const { return m_ticked; }
  bool isImplied() const { return m_implied; }
  QString subtitle() const;

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;

 private:
  Permission m_permission;
  const Translations &m_translations;
  KitLabel *m_title;
  KitLabel *m_subtitle;
  bool m_ticked = false;
  bool m_implied = false;
};

// The rights of a custom role by group. Keeps no selection of its own: every tap hands the
// completed selection to onChanged, and the form sets it back.
class PermissionEditor : public QWidget {
  Q_OBJECT
 public:
  using OnChanged = std::function<void(const QList<Permission> &)>;
  PermissionEditor(QList<Permission> permissions, OnChanged onChanged, bool editable,
                   const Translations &translations, QWidget *parent = nullptr);

  void setPermissions(const QList<Permission> &permissions);
  void setEditable(bool editable);
  PermissionRow *row(Permission permission) const;
  QList<PermissionRow *> rows() const { return m_rows; }

 private:
  void tapped(Permission permission);
  void refresh();

  QList<Permission> m_permissions;
  OnChanged m_onChanged;
  bool m_editable;
  QList<PermissionRow *> m_rows;
};
