/*
 * Loads the names of the staff and adds the signed-in user to them. Construction starts the first
 * load, and each change of the user invalidates the result, so the names follow the rights of
 * whoever is signed in.
 */
#include "features/history/staff_names_notifier.h"

#include "core/auth/current_user_notifier.h"
#include "core/state/state_scope.h"

StaffNamesNotifier::StaffNamesNotifier(StateScope &scope)
    : StaffNamesNotifier(scope.read<HistoryRepository>(), scope.read<CurrentUserNotifier>()) {}

StaffNamesNotifier::StaffNamesNotifier(HistoryRepository &repository, CurrentUserNotifier &user)
    : m_repository(repository), m_user(user) {
  connect(&user, &NotifierBase::changed, this, [this] { invalidate(); });
  reload();
}

QCoro::Task<Result<StaffNames>> StaffNamesNotifier::fetch() {
  // The notifier may be destroyed while the request is awaited; m_user is a member, so it is read
  // afterwards only if self is still set.
  QPointer<StaffNamesNotifier> self(this);
  StaffNames names;
  // The staff list is refused without either right, which would leave the map empty anyway.
  const std::optional<AppUser> &me = m_user.value();
  if (me && (me->hasPermission(Permission::staffManage) || me->hasPermission(Permission::audit))) {
    // A failed request has no value, so names stays empty and the result is still a Success.
    const Result<StaffNames> fetched = co_await m_repository.fetchStaffNames();
    if (fetched.value()) names = *fetched.value();
  }
  if (self) {
    if (const std::optional<AppUser> &user = m_user.value()) names.insert(user->id(), user->name());
  }
  co_return Success<StaffNames>{std::move(names)};
}
