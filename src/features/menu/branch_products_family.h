#pragma once

#include "core/state/family.h"
#include "features/menu/branch_products_notifier.h"

#include <memory>

class StateScope;

// branchProductsProvider: one product list per branch, kept for the life of the client.
class BranchProductsFamily {
 public:
  explicit BranchProductsFamily(StateScope &scope);

  std::shared_ptr<BranchProductsNotifier> products(const QString &branchId) {
    return m_family.get(branchId);
  }
  // After "product_unavailable": the branch's list is stale.
  void invalidate(const QString &branchId) {
    if (auto entry = m_family.find(branchId)) entry->invalidate();
  }

 private:
  Family<QString, BranchProductsNotifier> m_family;
};
