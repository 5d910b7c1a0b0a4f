#pragma once

#include "core/state/async_notifier.h"
#include "models/branch.h"

#include <QList>

class CurrentUserNotifier;
class StateScope;
class VenueRepository;

// branchesProvider: the branches of the signed-in user's company; loads again when the user
// changes. Signed out it holds no branches and asks the server nothing.
class BranchesNotifier : public AsyncNotifier<QList<Branch>> {
 public:
  explicit BranchesNotifier(StateScope &scope);
  // Without `currentUser` it loads whoever is signed in.
  BranchesNotifier(VenueRepository &repository, const CurrentUserNotifier *currentUser);

  // The loaded list, or an empty one while none is loaded.
  QList<Branch> branches() const { return value().valueOr({}); }

 protected:
  QCoro::Task<Result<QList<Branch>>> fetch() override;

 private:
  VenueRepository &m_repository;
  const CurrentUserNotifier *m_currentUser;
};
