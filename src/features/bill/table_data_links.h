#pragma once

#include <QString>

#include <functional>

class StateScope;

// What the bill and the cart ask of the floor and the menu after a change: reload a
// branch's tables, or its products. Made in a scope, they reach that scope's floor tables and
// branch catalogue; made alone (tests), they do nothing until set.
class TableDataLinks {
 public:
  TableDataLinks() = default;
  explicit TableDataLinks(StateScope &scope);

  std::function<void(const QString &branchId)> refreshTables;
  std::function<void(const QString &branchId)> invalidateBranchProducts;

  void tablesChanged(const QString &branchId) const {
    if (refreshTables) refreshTables(branchId);
  }
  void productsChanged(const QString &branchId) const {
    if (invalidateBranchProducts) invalidateBranchProducts(branchId);
  }
};
