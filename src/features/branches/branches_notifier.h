#pragma once

#include "core/state/async_notifier.h"
#include "models/branch.h"

#include <QList>

class StateScope;
class VenueRepository;

// branchesProvider: the branches of the signed-in user's company; loads again when the user
// changes.
class BranchesNotifier : public AsyncNotifier<QList<Branch>> {
 public:
  explicit BranchesNotifier(StateScope &scope);
  BranchesNotifier(VenueRepository &repository, NotifierBase *currentUser);

  // The loaded list, or an empty one while none is loaded.
  QList<Branch> branches() const { return value().valueOr({}); }

 protected:
  QCoro::Task<Result<QList<Branch>>> fetch() override;

 private:
  VenueRepository &m_repository;
};
