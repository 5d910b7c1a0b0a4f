#pragma once

#include "audit_trail.h"
#include "credential_throttle.h"
#include "route_table.h"
#include "server_module.h"
#include "session_registry.h"
#include "tenant_store.h"

#include <functional>

// Sign-in, two-factor, password change, renewal, sign-out and the current user.
class AuthModule : public ServerModule {
 public:
  using UnixClock = std::function<qint64()>;
  // Told of the sessions that ended, so their realtime sockets can be closed.
  using SessionsEnded = std::function<void(const QStringList &sessionIds)>;

  static constexpr int kMaxTotpFailures = 5;

  AuthModule(TenantStore &store, SessionRegistry &sessions);
  void addRoutes(RouteTable &routes) override;
  void reset() override { m_throttle.clear(); }

  // Tests may pin the clock that two-factor codes are checked against.
  void setUnixClock(UnixClock clock) { m_unixClock = std::move(clock); }
  void setThrottleLimits(CredentialThrottle::Limits limits) { m_throttle.setLimits(limits); }
  void onSessionsEnded(SessionsEnded handler) { m_sessionsEnded = std::move(handler); }
  // Sign-ins, right or wrong, go into the company's activity log.
  void setAuditTrail(AuditTrail *audit) { m_audit = audit; }

  // Ends every sign-in of the account (id or e-mail) and keeps it from signing in again, or
  // removes it; false when there is no such account.
  bool disableAccount(const QString &user);
  bool deleteAccount(const QString &user);
  // Drops the tokens that answer no more; sessions that expired close their sockets.
  void sweepSessions() { ended(m_sessions.prune()); }
  // Ends every sign-in of the account (a password reset) and closes their sockets.
  void endSessionsOf(const QString &userId) { ended(m_sessions.endSessionsOf(userId)); }

  qint64 unixNow() const { return m_unixClock(); }
  // Takes a code of the secret once, as the sign-in step does: no code of that step or an
  // earlier one counts again. False when the code is wrong, expired or used.
  bool takeTotpCode(User &user, const QByteArray &secret, const QString &code);
  // A signed-in user's password or code typed again (a deletion, two-factor set-up), guessed
  // at no faster than at the sign-in: 429 while held back, else 422 when wrong, else none.
  std::optional<HttpReply> checkPassword(const User &user, const QString &password,
                                         const QString &peer);
  std::optional<HttpReply> checkCode(User &user, const QByteArray &secret, const QString &code,
                                     const QString &peer);

  // The password rules of the server: 10 to 128 code points, not only white space or control
  // characters, not containing the e-mail's name.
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
  void ended(const QStringList &sessionIds);
  void recordSignIn(const User &user, const QString &action, const QString &ip);
  QString accountOf(const User &user);

  TenantStore &m_store;
  SessionRegistry &m_sessions;
  UnixClock m_unixClock;
  // Hashed against when the account is unknown, so that the answer takes as long as for a
  // known one and its time tells nobody which e-mails have accounts.
  PasswordHash m_standIn;
  CredentialThrottle m_throttle;
  SessionsEnded m_sessionsEnded;
  AuditTrail *m_audit = nullptr;
};
