#pragma once

#include "design/glass_surface.h"

#include <QList>
#include <QString>

#include <optional>

// One line of a ranked list.
struct ReportRankedRow {
  QString name;
  std::optional<QString> detail;
  QString count;
  QString amount;
};

// Names ranked with a count and an amount on one glass panel, rows parted by hairlines; the
// empty text when there are none.
class ReportRankedList : public QWidget {
  Q_OBJECT
 public:
  ReportRankedList(const QList<ReportRankedRow> &rows, const QString &emptyText,
                   QWidget *parent = nullptr);
  GlassSurface *panel() const { return m_panel; }

 private:
  GlassSurface *m_panel;
};
