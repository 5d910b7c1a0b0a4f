#pragma once

#include "core/state/async_notifier.h"
#include "models/staff_member.h"

#include <QList>

class StaffRepository;
class StateScope;

// staffListProvider: the company's staff accounts; built again when the signed-in user's
// record changes. A failed refresh while a list is shown keeps the list; its caller hears
// the failure.
class StaffListNotifier : public AsyncNotifier<QList<StaffMember>> {
 public:
  explicit StaffListNotifier(StateScope &scope);
  StaffListNotifier(StaffRepository &repository, NotifierBase *currentUser);

 protected:
  QCoro::Task<Result<QList<StaffMember>>> fetch() override;

 private:
  StaffRepository &m_repository;
};
