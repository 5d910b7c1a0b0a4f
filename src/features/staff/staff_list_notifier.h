#pragma once

#include "core/state/async_notifier.h"
#include "models/staff_member.h"

#include <QList>

class StaffRepository;
class StateScope;

// staffListProvider: the company's staff accounts; built again when the signed-in user
// changes. A failed refresh while a list is shown keeps the list and reports nothing.
class StaffListNotifier : public AsyncNotifier<QList<StaffMember>> {
 public:
  explicit StaffListNotifier(StateScope &scope);
  StaffListNotifier(StaffRepository &repository, NotifierBase *currentUser);

  // Reloads without passing through loading.
  QCoro::Task<> refresh() { return reload(); }

 protected:
  QCoro::Task<Result<QList<StaffMember>>> fetch() override;

 private:
  StaffRepository &m_repository;
};
