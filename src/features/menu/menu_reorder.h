#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A row of the reorder panel: a category or a product.
struct ReorderItem {
  QString id;
  QString title;
  QString icon;
  std::optional<QString> imageUrl;
  bool hidden = false;
  bool operator==(const ReorderItem &) const = default;
};

// The rows in the saved order while one is held; rows it does not name come after, in their
// own order.
QList<ReorderItem> sortBySavedOrder(const QList<ReorderItem> &rows,
                                    const std::optional<QStringList> &savedOrder);

// The ids of the rows with the one at `from` moved to `to`.
QStringList movedIds(const QList<ReorderItem> &rows, int from, int to);
