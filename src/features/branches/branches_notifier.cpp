#include "features/branches/branches_notifier.h"

#include "core/auth/current_user_notifier.h"
#include "core/state/state_scope.h"
#include "features/branches/venue_repository.h"

BranchesNotifier::BranchesNotifier(StateScope &scope)
    : BranchesNotifier(scope.read<VenueRepository>(), &scope.read<CurrentUserNotifier>()) {}

BranchesNotifier::BranchesNotifier(VenueRepository &repository,
                                   const CurrentUserNotifier *currentUser)
    : m_repository(repository), m_currentUser(currentUser) {
  if (currentUser) connect(currentUser, &NotifierBase::changed, this, [this] { invalidate(); });
  reload();
}

QCoro::Task<Result<QList<Branch>>> BranchesNotifier::fetch() {
  // A request now would go out without a token: the user has just signed out.
  if (m_currentUser && !m_currentUser->value()) co_return Success<QList<Branch>>{{}};
  co_return co_await m_repository.listBranches();
}
