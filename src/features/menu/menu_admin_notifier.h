#pragma once

#include "core/state/async_notifier.h"
#include "features/menu/menu_records.h"

class MenuAdminRepository;
class StateScope;

// menuAdminProvider: categories and products with stations and translations, loaded
// together; either call failing fails the record, the categories' error first.
class MenuAdminNotifier : public AsyncNotifier<MenuAdminData> {
 public:
  explicit MenuAdminNotifier(StateScope &scope);

 protected:
  QCoro::Task<Result<MenuAdminData>> fetch() override;

 private:
  MenuAdminRepository &m_repository;
};
