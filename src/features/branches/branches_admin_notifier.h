#pragma once

#include "core/state/async_notifier.h"
#include "features/branches/branch_details.h"

#include <QList>

class BranchesAdminRepository;
class NotifierBase;
class StateScope;

// branchesAdminProvider: the branches with their active flags, for the owner's page; loads
// again when the user changes.
class BranchesAdminNotifier : public AsyncNotifier<QList<BranchDetails>> {
 public:
  explicit BranchesAdminNotifier(StateScope &scope);
  BranchesAdminNotifier(BranchesAdminRepository &repository, NotifierBase *currentUser);

  // The first load; the page asks for it only once it knows the user is the owner.
  void ensureLoaded();

 protected:
  QCoro::Task<Result<QList<BranchDetails>>> fetch() override;

 private:
  BranchesAdminRepository &m_repository;
  bool m_started = false;
};

// refreshBranchLists: the page's list, then the list every branch-bound screen follows.
void refreshBranchLists(StateScope &scope);
