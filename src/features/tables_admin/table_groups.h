#pragma once

#include "models/table_info.h"

#include <QList>
#include <QString>
#include <QStringList>

// One area of a branch and its tables, in list order.
struct TableGroup {
  QString area;  // trimmed; empty for the tables without one
  QList<TableInfo> tables;
};

// groupTablesByArea: the groups in the order the list reaches each area first.
QList<TableGroup> groupTablesByArea(const QList<TableInfo> &tables);
// knownAreas: the trimmed areas in use, without the empty one and without repeats.
QStringList knownAreas(const QList<TableInfo> &tables);
// The list with the row at `from` moved to `to` (its index in the result).
QList<TableInfo> movedTable(QList<TableInfo> tables, qsizetype from, qsizetype to);
