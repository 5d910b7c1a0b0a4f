#pragma once

#include "design/kit_widget.h"
#include "design/pressable.h"
#include "models/table_info.h"

#include <functional>

class GlassIconButton;
class KitLabel;
class Translations;

// The state of a table in its tile: a dot and a word in the state's colour.
class TableStatusLabel : public KitWidget {
  Q_OBJECT
 public:
  TableStatusLabel(QString label, std::function<QColor(const GlassPalette &)> colour,
                   QWidget *parent = nullptr);
  const QString &label() const { return m_label; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QFont labelFont() const;
  QString m_label;
  std::function<QColor(const GlassPalette &)> m_colour;
};

// One table in the administration list: a pressable part that edits it, and its QR and
// delete buttons.
class TableAdminTile : public QWidget {
  Q_OBJECT
 public:
  TableAdminTile(TableInfo table, const Translations &translations, std::function<void()> onEdit,
                 std::function<void()> onQr, std::function<void()> onDelete,
                 QWidget *parent = nullptr);

  const TableInfo &table() const { return m_table; }
  QString stateText() const { return m_status->label(); }
  Pressable *editPart() const { return m_part; }
  GlassIconButton *qrButton() const { return m_qr; }  // null without onQr
  GlassIconButton *deleteButton() const { return m_delete; }

 private:
  TableInfo m_table;
  Pressable *m_part;
  TableStatusLabel *m_status;
  GlassIconButton *m_qr = nullptr;
  GlassIconButton *m_delete;
};
