#pragma once

#include "core/state/family.h"
#include "features/receivables/receivables_notifier.h"

#include <QString>

#include <memory>
#include <utility>

class StateScope;

// receivablesProvider: the lists keyed by branch and status, dropped once no screen watches
// them, so every visit loads afresh.
class ReceivablesFamily {
 public:
  using Key = std::pair<QString, QString>;  // Branch id, status.

  explicit ReceivablesFamily(StateScope &scope);

  std::shared_ptr<ReceivablesNotifier> list(const QString &branchId, const QString &status) {
    return m_family.get({branchId, status});
  }
  // Reloads every list alive now (after a collection changes both).
  void invalidateAll();

 private:
  Family<Key, ReceivablesNotifier> m_family;
};
