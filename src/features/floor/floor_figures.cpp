#include "features/floor/floor_figures.h"

#include <algorithm>

FloorFigures floorFiguresOf(const QList<TableInfo> &tables, const QString &filter,
                            const DateTime &now, std::chrono::microseconds attentionAfter,
                            const QString &defaultAreaName) {
  FloorFigures figures;
  figures.all = tables.size();
  for (const TableInfo &table : tables) {
    const bool open = table.bill().has_value();
    if (open) {
      ++figures.busy;
      figures.busyTotal += table.bill()->total();
    }
    // An inactive table counts in the money but is never shown and never needs attention.
    if (!table.isActive()) continue;
    if (tableStateOf(table, now, attentionAfter) == TableState::attention) ++figures.attention;
    if ((filter == QLatin1String("busy") && !open) || (filter == QLatin1String("free") && open))
      continue;
    // Only the empty text is the default area; a name of blanks is an area of its own.
    const QString area = table.area().isEmpty() ? defaultAreaName : table.area();
    auto it = std::find_if(figures.areas.begin(), figures.areas.end(),
                           [&area](const FloorArea &a) { return a.name == area; });
    if (it == figures.areas.end()) {
      figures.areas.append(FloorArea{area, {}});
      it = figures.areas.end() - 1;
    }
    it->tables.append(table);
  }
  return figures;
}
