/*
 * Loads the staff list through the repository on construction and rebuilds it whenever the
 * current-user notifier reports a change; passing a null notifier leaves that link out.
 */
#include "features/staff/staff_list_notifier.h"

#include "core/auth/current_user_notifier.h"
#include "core/state/state_scope.h"
#include "features/staff/staff_repository.h"

StaffListNotifier::StaffListNotifier(StateScope &scope)
    : StaffListNotifier(scope.read<StaffRepository>(), &scope.read<CurrentUserNotifier>()) {}

StaffListNotifier::StaffListNotifier(StaffRepository &repository, NotifierBase *currentUser)
    : m_repository(repository) {
  if (currentUser) connect(currentUser, &NotifierBase::changed, this, [this] { rebuild(); });
  reload();
}

QCoro::Task<Result<QList<StaffMember>>> StaffListNotifier::fetch() {
  return m_repository.list();
}
