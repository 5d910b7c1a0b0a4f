#pragma once

#include <QString>

#include <functional>

// What the bill and the cart ask of the floor and the menu after a change: reload a
// branch's tables, or its products. The app wires these to the floor's tables and the
// branch's catalogue; unwired, they do nothing.
class TableDataLinks {
 public:
  std::function<void(const QString &branchId)> refreshTables;
  std::function<void(const QString &branchId)> invalidateBranchProducts;

  void tablesChanged(const QString &branchId) const {
    if (refreshTables) refreshTables(branchId);
  }
  void productsChanged(const QString &branchId) const {
    if (invalidateBranchProducts) invalidateBranchProducts(branchId);
  }
};
