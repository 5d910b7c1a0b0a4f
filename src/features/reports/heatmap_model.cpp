/*
 * Turns the report's hourly rows into a grid for the busy-hours card and answers lookups on it.
 * The builder fills rows, columns, cells and order in one pass, and the query functions only read
 * that model. The order list exists because a hash has no dependable sequence, so ties could not
 * be settled from the cells alone.
 */
#include "features/reports/heatmap_model.h"

#include <algorithm>

namespace {
constexpr int kHeatmapWeekdays = 7;
}  // namespace

HeatmapModel buildHeatmapModel(const QList<HourStat> &rows, const QDate &from, const QDate &to) {
  HeatmapModel model;
  // Stops once seven weekdays are found, so a year costs no more than a week; an invalid start
  // gives no rows.
  for (QDate day = from; day.isValid() && day <= to && model.rows.size() < kHeatmapWeekdays;
       day = day.addDays(1)) {
    if (!model.rows.contains(day.dayOfWeek())) model.rows.append(day.dayOfWeek());
  }
  std::sort(model.rows.begin(), model.rows.end());
  // Starting values that leave the column loop empty when no row counts; sales at 9 and 12 give
  // columns 9, 10, 11 and 12.
  int first = 24, last = -1;
  for (const HourStat &row : rows) {
    if (row.revenue() < 1 && row.bills() < 1) continue;
    const HeatmapSlot slot{int(row.weekday()), int(row.hour())};
    // Must be asked before the insert: a second row of the same slot replaces the figures but
    // keeps the slot's first place.
    if (!model.cells.contains(slot)) model.order.append(slot);
    model.cells.insert(slot, row);
    first = std::min(first, slot.second);
    last = std::max(last, slot.second);
  }
  for (int hour = first; hour <= last; ++hour) model.columns.append(hour);
  return model;
}

std::optional<HourStat> heatmapCellAt(const HeatmapModel &model, int weekday, int hour) {
  const auto it = model.cells.constFind({weekday, hour});
  if (it == model.cells.constEnd()) return std::nullopt;
  return *it;
}

std::optional<HourStat> heatmapBusiest(const HeatmapModel &model) {
  std::optional<HourStat> busiest;
  for (const HeatmapSlot &slot : model.order) {
    const HourStat &cell = model.cells[slot];
    if (!busiest || cell.revenue() > busiest->revenue()) busiest = cell;
  }
  return busiest;
}

qint64 heatmapMaxRevenue(const HeatmapModel &model) {
  qint64 max = 0;
  for (const HourStat &cell : model.cells) max = std::max(max, cell.revenue());
  return max;
}
