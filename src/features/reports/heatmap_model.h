#pragma once

#include "models/hour_stat.h"

#include <QDate>
#include <QHash>
#include <QList>

#include <optional>
#include <utility>

// A slot of the heat map: weekday (1 = Monday … 7 = Sunday) and hour.
using HeatmapSlot = std::pair<int, int>;

// The grid of the busy-hours card: a row per weekday of the range, a column per hour from the
// earliest to the latest with sales, and the figures of the slots that had any.
struct HeatmapModel {
  QList<int> rows;
  QList<int> columns;
  QHash<HeatmapSlot, HourStat> cells;
  QList<HeatmapSlot> order;  // the cells in the order of the report's rows
};

HeatmapModel buildHeatmapModel(const QList<HourStat> &rows, const QDate &from, const QDate &to);
std::optional<HourStat> heatmapCellAt(const HeatmapModel &model, int weekday, int hour);
// The cell with the most revenue; of equals, the one the report listed first.
std::optional<HourStat> heatmapBusiest(const HeatmapModel &model);
qint64 heatmapMaxRevenue(const HeatmapModel &model);
