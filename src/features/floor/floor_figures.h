#pragma once

#include "features/floor/table_state.h"
#include "models/table_info.h"

#include <QList>
#include <QString>

#include <chrono>

// The tables of one area of the floor, in list order.
struct FloorArea {
  QString name;
  QList<TableInfo> tables;
};

// What the floor shows of a branch's tables at one moment.
struct FloorFigures {
  qsizetype busy = 0;       // Tables with an open bill, inactive ones included.
  qsizetype all = 0;        // Every table of the branch, inactive ones included.
  qint64 busyTotal = 0;     // Sum of the open bills.
  qsizetype attention = 0;  // Active tables open past the attention time.
  QList<FloorArea> areas;   // The shown tables by area, in order of first appearance.
};

// The floor filters: "all", "busy" (with an open bill) and "free" (without).
FloorFigures floorFiguresOf(const QList<TableInfo> &tables, const QString &filter,
                            const DateTime &now, std::chrono::microseconds attentionAfter,
                            const QString &defaultAreaName);
