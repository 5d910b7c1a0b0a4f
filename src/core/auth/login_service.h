#pragma once

#include "core/api/result.h"
#include "core/auth/login_outcome.h"

#include <QString>

#include <QCoro/QCoroTask>

class AuthRepository;
class StateScope;

// The sign-in form's call: tidies what was typed and refuses empty fields before sending.
class LoginService {
 public:
  explicit LoginService(StateScope &scope);
  explicit LoginService(AuthRepository &repository) : m_repository(repository) {}

  QCoro::Task<Result<LoginOutcome>> login(QString email, QString password, QString tenant);

 private:
  AuthRepository &m_repository;
};
