#pragma once

#include "design/kit_widget.h"
#include "models/table_info.h"

#include <QList>

#include <functional>

class QVBoxLayout;

// The tables as a list put in order by dragging each row by its handle (or Ctrl+Up and
// Ctrl+Down on the handle). The rows follow the drag; `onReorder` gets the row's old index
// and its index once dropped (the same index when it went back where it was).
class TableReorderList : public KitWidget {
  Q_OBJECT
 public:
  using OnReorder = std::function<void(qsizetype from, qsizetype to)>;

  TableReorderList(QList<TableInfo> tables, const class Translations &translations,
                   OnReorder onReorder, QWidget *parent = nullptr);

  // The drag handle of each row, in the order shown.
  QList<QWidget *> handles() const;
  // The table ids in the order shown (while a drag runs, the order it would drop in).
  QStringList shownIds() const;
  bool isDragging() const { return m_dragged != nullptr; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  qsizetype rowIndexOf(const QWidget *row) const;
  void dragTo(int globalY);
  void finishDrag();
  void moveByKey(QWidget *handle, int step);

  QList<TableInfo> m_tables;
  OnReorder m_onReorder;
  QVBoxLayout *m_rows;
  QList<QWidget *> m_rowWidgets;  // in the order shown
  QWidget *m_dragged = nullptr;
  qsizetype m_dragFrom = -1;
};
