#pragma once

#include "core/api/result.h"
#include "features/security/totp_setup.h"

#include <QCoro/QCoroTask>

#include <variant>

class ApiClient;
class StateScope;

// The two-factor requests of the signed-in user.
class TotpRepository {
 public:
  explicit TotpRepository(StateScope &scope);
  explicit TotpRepository(ApiClient &api) : m_api(api) {}

  // True only when the user's "totp_enabled" is the boolean true.
  QCoro::Task<Result<bool>> status();
  // A fresh secret; the password travels exactly as typed.
  QCoro::Task<Result<TotpSetup>> setup(QString password);
  QCoro::Task<Result<std::monostate>> enable(QString code);
  QCoro::Task<Result<std::monostate>> disable(QString password, QString code);

 private:
  ApiClient &m_api;
};
