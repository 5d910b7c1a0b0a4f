#pragma once

#include "core/state/family.h"
#include "features/floor/tables_notifier.h"

#include <memory>

class StateScope;

// tablesProvider: one TablesNotifier per branch, kept for the life of the client.
class TablesFamily {
 public:
  explicit TablesFamily(StateScope &scope);

  std::shared_ptr<TablesNotifier> tables(const QString &branchId) { return m_family.get(branchId); }
  // onRetryTables: loads the branch's tables again.
  void retry(const QString &branchId);

 private:
  Family<QString, TablesNotifier> m_family;
};
