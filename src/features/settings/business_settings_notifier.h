#pragma once

#include "core/state/async_notifier.h"
#include "models/business_settings.h"

#include <optional>

class BusinessRepository;
class StateScope;

// businessSettingsProvider: the company's settings, shared by all screens. A failed load
// gives the defaults, never an error.
class BusinessSettingsNotifier : public AsyncNotifier<BusinessSettings> {
 public:
  explicit BusinessSettingsNotifier(StateScope &scope);

  // What readers use: the loaded settings, or the defaults until the first load is done.
  BusinessSettings settings() const { return value().valueOr(BusinessSettings::defaults()); }

  // The writes: the state changes only with the server's answer; a fetch that started before
  // an applied answer is dropped, so it cannot put older settings back. A failure comes back
  // and leaves the state as it was.
  QCoro::Task<std::optional<AppError>> savePayments(QList<QString> methods, bool split);
  QCoro::Task<std::optional<AppError>> saveBillRules(BillSettings rules);
  QCoro::Task<std::optional<AppError>> setManagerDelegation(QList<QString> manager);

 protected:
  QCoro::Task<Result<BusinessSettings>> fetch() override;

 private:
  std::optional<AppError> applySettingsResult(const Result<BusinessSettings> &result);

  BusinessRepository &m_repository;
};
