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
  QPointer<StaffNamesNotifier> self(this);
  const Result<StaffNames> fetched = co_await m_repository.fetchStaffNames();
  StaffNames names = fetched.value() ? *fetched.value() : StaffNames();
  if (self) {
    if (const std::optional<AppUser> &user = m_user.value()) names.insert(user->id(), user->name());
  }
  co_return Success<StaffNames>{std::move(names)};
}
