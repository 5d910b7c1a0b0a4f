#include "features/branches/branches_notifier.h"

#include "core/auth/current_user_notifier.h"
#include "core/state/state_scope.h"
#include "features/branches/venue_repository.h"

BranchesNotifier::BranchesNotifier(StateScope &scope)
    : BranchesNotifier(scope.read<VenueRepository>(), &scope.read<CurrentUserNotifier>()) {}

BranchesNotifier::BranchesNotifier(VenueRepository &repository, NotifierBase *currentUser)
    : m_repository(repository) {
  if (currentUser) connect(currentUser, &NotifierBase::changed, this, [this] { invalidate(); });
  reload();
}

QCoro::Task<Result<QList<Branch>>> BranchesNotifier::fetch() {
  Result<QList<Branch>> result = co_await m_repository.listBranches();
  // A failed reload keeps the list, but it is still a new state of it: the selection
  // returns to the first branch of the list kept.
  if (!result.isSuccess() && value().hasValue()) emit changed();
  co_return result;
}
