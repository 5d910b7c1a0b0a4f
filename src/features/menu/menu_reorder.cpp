/*
 * Works on rows and ids as plain values: one function sorts rows by a held list of ids, the other
 * gives the ids after one row has moved.
 */
#include "features/menu/menu_reorder.h"

#include <QHash>

#include <algorithm>

QList<ReorderItem> sortBySavedOrder(const QList<ReorderItem> &rows,
                                    const std::optional<QStringList> &savedOrder) {
  if (!savedOrder) return rows;
  QHash<QString, qsizetype> rank;
  for (qsizetype i = 0; i < savedOrder->size(); ++i) rank.insert(savedOrder->at(i), i);
  // One past the last rank, so with B, A saved the rows A, C, B become B, A, C.
  const qsizetype unlisted = savedOrder->size();
  QList<ReorderItem> sorted = rows;
  std::stable_sort(sorted.begin(), sorted.end(), [&](const ReorderItem &a, const ReorderItem &b) {
    return rank.value(a.id, unlisted) < rank.value(b.id, unlisted);
  });
  return sorted;
}

QStringList movedIds(const QList<ReorderItem> &rows, int from, int to) {
  QStringList ids;
  for (const ReorderItem &row : rows) ids << row.id;
  if (from >= 0 && from < ids.size() && to >= 0 && to < ids.size()) ids.move(from, to);
  return ids;
}
