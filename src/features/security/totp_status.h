#pragma once

#include "core/state/async_notifier.h"

#include <memory>

class StateScope;
class TotpRepository;

// Whether two-factor sign-in is on for the signed-in user, read from the server.
class TotpStatusNotifier : public AsyncNotifier<bool> {
 public:
  explicit TotpStatusNotifier(TotpRepository &repository);

 protected:
  QCoro::Task<Result<bool>> fetch() override;

 private:
  TotpRepository &m_repository;
};

// totpEnabledProvider: the status lives while a page holds it, so every page that starts
// watching it reads it afresh.
class TotpEnabledProvider {
 public:
  explicit TotpEnabledProvider(StateScope &scope);

  // The status in force, loading from the server when nobody held it.
  std::shared_ptr<TotpStatusNotifier> watch();
  // Reloads the status if a page holds it (retryTotpStatus).
  void invalidate();

 private:
  TotpRepository &m_repository;
  std::weak_ptr<TotpStatusNotifier> m_live;
};

// The "common.retry" action of the pages that read the status.
void retryTotpStatus(StateScope &scope);
