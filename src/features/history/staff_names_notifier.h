#pragma once

#include "core/state/async_notifier.h"
#include "features/history/history_repository.h"

class CurrentUserNotifier;

// staffNamesProvider: who is who on the history's rows. A failed request leaves only the
// signed-in user, who is always known by name.
class StaffNamesNotifier : public AsyncNotifier<StaffNames> {
 public:
  explicit StaffNamesNotifier(StateScope &scope);
  StaffNamesNotifier(HistoryRepository &repository, CurrentUserNotifier &user);

 protected:
  QCoro::Task<Result<StaffNames>> fetch() override;

 private:
  HistoryRepository &m_repository;
  CurrentUserNotifier &m_user;
};
