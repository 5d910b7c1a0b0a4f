#pragma once

#include "core/api/result.h"
#include "core/auth/login_outcome.h"
#include "models/app_user.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class ApiClient;
class StateScope;
class TokenStore;

// The endpoint calls of the sign-in. No body, header or token of these calls is ever logged.
class AuthRepository {
 public:
  explicit AuthRepository(StateScope &scope);
  AuthRepository(ApiClient &api, TokenStore &tokenStore);

  // The user of a renewal with the stored refresh token, or none.
  QCoro::Task<std::optional<AppUser>> restoreSession();
  QCoro::Task<Result<LoginOutcome>> login(QString email, QString password, QString tenant);
  QCoro::Task<Result<LoginOutcome>> verifyTotp(QString code, QString totpToken);
  // With a change token on the plain transport, without one as the signed-in user.
  QCoro::Task<Result<AppUser>> changePassword(std::optional<QString> changeToken,
                                              QString currentPassword, QString newPassword);
  QCoro::Task<Result<AppUser>> fetchMe();
  // Tells the server when a refresh token is stored (any failure ignored), then drops the
  // tokens.
  QCoro::Task<> logout();
  QCoro::Task<> clearTokens();
  QCoro::Task<std::optional<QString>> readTenantSlug();

 private:
  QCoro::Task<LoginOutcome> loginCall(QString email, QString password, QString tenant);
  QCoro::Task<LoginOutcome> totpCall(QString code, QString totpToken);
  QCoro::Task<AppUser> changePasswordCall(std::optional<QString> changeToken, QString current,
                                          QString next);
  QCoro::Task<AppUser> meCall();
  QCoro::Task<> logoutCall(QString refreshToken);

  ApiClient &m_api;
  TokenStore &m_tokenStore;
};
