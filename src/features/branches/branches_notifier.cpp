#include "features/branches/branches_notifier.h"

#include "core/auth/current_user_notifier.h"
#include "core/state/state_scope.h"
#include "features/branches/venue_repository.h"

#include <QPointer>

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
  const QPointer<BranchesNotifier> self(this);
  Result<QList<Branch>> result = co_await m_repository.listBranches();
  // A failed reload keeps the list, but it is still a new state of it: the selection
  // returns to the first branch of the list kept.
  if (self && !result.isSuccess() && value().hasValue()) emit changed();
  co_return result;
}
