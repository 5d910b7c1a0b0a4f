/*
 * Holds the owner's branch list, which stays unrequested until ensureLoaded is called.
 * refreshBranchLists renews this list and the one in BranchesNotifier.
 */
#include "features/branches/branches_admin_notifier.h"

#include "core/auth/current_user_notifier.h"
#include "core/state/state_scope.h"
#include "features/branches/branches_admin_repository.h"
#include "features/branches/branches_notifier.h"

#include <utility>

BranchesAdminNotifier::BranchesAdminNotifier(StateScope &scope)
    : BranchesAdminNotifier(scope.read<BranchesAdminRepository>(),
                            &scope.read<CurrentUserNotifier>()) {}

BranchesAdminNotifier::BranchesAdminNotifier(BranchesAdminRepository &repository,
                                             NotifierBase *currentUser)
    : m_repository(repository) {
  if (currentUser)
    connect(currentUser, &NotifierBase::changed, this, [this] {
      // A change of user before the first request must not start one.
      if (m_started) invalidate();
    });
}

void BranchesAdminNotifier::ensureLoaded() {
  // Sets the flag and tests its old value in one step. The flag is never reset, so after a failed
  // first load a new try has to come from invalidate or reload.
  if (std::exchange(m_started, true)) return;
  reload();
}

QCoro::Task<Result<QList<BranchDetails>>> BranchesAdminNotifier::fetch() {
  return m_repository.listBranches();
}

void refreshBranchLists(StateScope &scope) {
  BranchesAdminNotifier &admin = scope.read<BranchesAdminNotifier>();
  admin.ensureLoaded();
  admin.invalidate();
  scope.read<BranchesNotifier>().invalidate();
}
