/*
 * Puts the local password rules in front of the repository's change call, with one method for
 * signed-in users and for those holding a change token.
 */
#pragma once

#include "core/api/result.h"
#include "models/app_user.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class AuthRepository;
class StateScope;

// Changing the password: the rules are checked here, before anything is sent.
class PasswordChangeService {
 public:
  explicit PasswordChangeService(StateScope &scope);
  explicit PasswordChangeService(AuthRepository &repository) : m_repository(repository) {}

  QCoro::Task<Result<AppUser>> changePassword(std::optional<QString> changeToken,
                                              QString currentPassword, QString email,
                                              QString newPassword);

 private:
  // Held by reference, so the repository must outlive this service and its running calls.
  AuthRepository &m_repository;
};
