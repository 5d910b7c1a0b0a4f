/*
 * Selects the first branch whenever the list state reports a change, which replaces a choice made
 * by hand; a missing or empty list clears the selection.
 */
#include "features/branches/selected_branch_notifier.h"

#include "core/state/state_scope.h"
#include "features/branches/branches_notifier.h"

SelectedBranchNotifier::SelectedBranchNotifier(StateScope &scope)
    : SelectedBranchNotifier(scope.read<BranchesNotifier>()) {}

SelectedBranchNotifier::SelectedBranchNotifier(BranchesNotifier &branches) {
  watch(branches, this, [this](const AsyncValue<QList<Branch>> &state) {
    const QList<Branch> *list = state.valueOrNull();
    std::optional<QString> first;
    if (list && !list->isEmpty()) first = list->first().id();
    // No write when the first branch is already selected.
    if (first != value()) setValue(std::move(first));
  });
}
