#pragma once

#include "core/state/notifier.h"
#include "models/branch.h"

#include <QString>

#include <optional>

class BranchesNotifier;
class StateScope;

// selectedBranchIdProvider: the branch that branch-bound screens show. Returns to the first
// branch whenever the branch list loads again; the branch picker sets it directly.
class SelectedBranchNotifier : public ValueNotifier<std::optional<QString>> {
 public:
  explicit SelectedBranchNotifier(StateScope &scope);
  explicit SelectedBranchNotifier(BranchesNotifier &branches);

  void select(QString branchId) { setValue(std::move(branchId)); }
  // isSelectedBranch: whether the branch is the selected one.
  bool isSelectedBranch(const Branch &branch) const { return value() == branch.id(); }
};
