#pragma once

#include "design/glass_surface.h"
#include "features/reports/report_ranked_rows.h"

#include <QList>
#include <QString>

// Names ranked with a count and an amount on one glass panel, rows parted by hairlines; the
// empty text when there are none.
class ReportRankedList : public QWidget {
  Q_OBJECT
 public:
  ReportRankedList(const QList<ReportRankedRow> &rows, const QString &emptyText,
                   QWidget *parent = nullptr);
  GlassSurface *panel() const { return m_panel; }
  // The painted rows; null when the list is empty.
  ReportRankedRows *rows() const { return m_rows && !m_rows->isHidden() ? m_rows : nullptr; }
  // Shows other rows on the same panel (a search narrowing the list).
  void setRows(const QList<ReportRankedRow> &rows);

 private:
  GlassSurface *m_panel;
  QWidget *m_empty;
  ReportRankedRows *m_rows;
};
