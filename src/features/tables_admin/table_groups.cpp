/*
 * Groups a list of tables by area, collects its distinct areas and moves one row within it. Areas
 * are compared trimmed and case-sensitively, in order of first appearance.
 */
#include "features/tables_admin/table_groups.h"

QList<TableGroup> groupTablesByArea(const QList<TableInfo> &tables) {
  QList<TableGroup> groups;
  for (const TableInfo &table : tables) {
    const QString area = table.area().trimmed();
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const TableGroup &candidate) { return candidate.area == area; });
    if (group == groups.end()) {
      groups.push_back({area, {table}});
    } else {
      group->tables.push_back(table);
    }
  }
  return groups;
}

QStringList knownAreas(const QList<TableInfo> &tables) {
  QStringList areas;
  for (const TableInfo &table : tables) {
    const QString area = table.area().trimmed();
    if (!area.isEmpty() && !areas.contains(area)) areas.push_back(area);
  }
  return areas;
}

// Taking the row out first makes `to` its final index: in a, b, c, d, moving 0 to 2 leaves b, c,
// d, then b, c, a, d. An index out of range returns the list unchanged.
QList<TableInfo> movedTable(QList<TableInfo> tables, qsizetype from, qsizetype to) {
  if (from < 0 || from >= tables.size() || to < 0 || to >= tables.size() || from == to)
    return tables;
  const TableInfo row = tables.takeAt(from);
  tables.insert(to, row);
  return tables;
}
