#pragma once

#include "core/state/async_notifier.h"
#include "models/business_settings.h"

class BusinessRepository;
class StateScope;

// businessSettingsProvider: the company's settings, shared by all screens. A failed load
// gives the defaults, never an error.
class BusinessSettingsNotifier : public AsyncNotifier<BusinessSettings> {
 public:
  explicit BusinessSettingsNotifier(StateScope &scope);

  // What readers use: the loaded settings, or the defaults until the first load is done.
  BusinessSettings settings() const { return value().valueOr(BusinessSettings::defaults()); }

 protected:
  QCoro::Task<Result<BusinessSettings>> fetch() override;

 private:
  BusinessRepository &m_repository;
};
