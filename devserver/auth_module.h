#pragma once

#include "route_table.h"
#include "server_module.h"
#include "session_registry.h"
#include "tenant_store.h"

#include <functional>

// Sign-in, two-factor, password change, renewal, sign-out and the current user.
class AuthModule : public ServerModule {
 public:
  using UnixClock = std::function<qint64()>;

  AuthModule(TenantStore &store, SessionRegistry &sessions);
  void addRoutes(RouteTable &routes) override;

  // Tests may pin the clock that two-factor codes are checked against.
  void setUnixClock(UnixClock clock) { m_unixClock = std::move(clock); }

  // The password rules of the server: 10 to 128 code points, not containing the e-mail's name.
  static QStringList passwordPolicyFailures(const QString &password, const QString &email);

 private:
  HttpReply login(const RouteContext &context);
  HttpReply verifyTotp(const RouteContext &context);
  HttpReply changePassword(const RouteContext &context);
  HttpReply refresh(const RouteContext &context);
  HttpReply logout(const RouteContext &context);
  HttpReply me(const RouteContext &context);

  // The answer once the password is known: the next step, or a session.
  HttpReply nextStep(User &user, bool totpDone);
  HttpReply signedIn(User &user);

  TenantStore &m_store;
  SessionRegistry &m_sessions;
  UnixClock m_unixClock;
};
