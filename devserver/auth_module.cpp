/*
 * Signs users in and keeps their sessions current. A right password leads from login to nextStep,
 * which hands out a step token while a two-factor code or a forced password change is still due,
 * and otherwise opens a session through signedIn. verifyTotp goes back into nextStep once the code
 * is right, and changePassword either finishes a sign-in or serves a user who already has a
 * session. Password and code guesses are counted per account in one throttle, asked before each
 * comparison. Where sessions end, their ids pass through ended, so that the registered handler
 * hears of them.
 */
#include "auth_module.h"

#include "bearer_check.h"
#include "totp.h"

#include <QDateTime>

#include <algorithm>

namespace {
constexpr int kPasswordMinimum = 10;
constexpr int kPasswordMaximum = 128;
// A successful change moves the expiry this many days ahead; once it has passed, nextStep demands
// another change.
constexpr int kPasswordValidityDays = 90;

Json sessionJson(const SessionRegistry::TokenPair &pair) {
  // Each inner pair starts with a string, so the JSON library builds an object here and not an
  // array of arrays.
  return {{"access_token", pair.accessToken.toStdString()},
          {"refresh_token", pair.refreshToken.toStdString()}};
}

HttpReply missingFields(const QStringList &fields) {
  Json list = Json::array();
  for (const QString &field : fields) list.push_back(field.toStdString());
  return HttpReply::error(400, QStringLiteral("missing_fields"),
                          QStringLiteral("Required fields are missing."), {{"fields", list}});
}

// The text fields of the body that are absent or empty (their type is checked before).
QStringList absentFields(const Json &body, std::initializer_list<const char *> keys) {
  QStringList absent;
  for (const char *key : keys) {
    if (jsonText(body, key).isEmpty()) absent << QString::fromLatin1(key);
  }
  return absent;
}

// The fields stay nullable, so a null passes the shape check and is then reported by the handler
// as missing, not as a wrong type.
BodyShape texts(std::initializer_list<const char *> keys) {
  BodyShape shape;
  for (const char *key : keys) shape.push_back({key, JsonKind::Text});
  return shape;
}

// An empty password counts as blank too, since all_of holds when there is nothing to test.
bool isBlank(const QString &password) {
  return std::all_of(password.begin(), password.end(), [](QChar c) {
    return c.isSpace() || c.category() == QChar::Other_Control ||
           c.category() == QChar::Other_Format;
  });
}
}  // namespace

AuthModule::AuthModule(TenantStore &store, SessionRegistry &sessions)
    : m_store(store),
      m_sessions(sessions),
      m_unixClock([] { return QDateTime::currentSecsSinceEpoch(); }),
      m_standIn(PasswordHash::of(QString::fromLatin1(SessionRegistry::randomToken()))) {}

// Routes that take a step token or a refresh token are public to the table, as neither is an
// access token; their handlers check the token themselves. The handlers capture this module, so it
// must live as long as the routes are called.
void AuthModule::addRoutes(RouteTable &routes) {
  using Access = RouteTable::Access;
  routes.add(
      "POST", QStringLiteral("/auth/login"), Access::Public,
      [this](const RouteContext &c) { return login(c); }, texts({"tenant", "email", "password"}));
  routes.add(
      "POST", QStringLiteral("/auth/totp"), Access::Public,
      [this](const RouteContext &c) { return verifyTotp(c); }, texts({"code"}));
  routes.add(
      "POST", QStringLiteral("/auth/change-password"), Access::Public,
      [this](const RouteContext &c) { return changePassword(c); },
      texts({"current_password", "new_password"}));
  routes.add(
      "POST", QStringLiteral("/auth/refresh"), Access::Public,
      [this](const RouteContext &c) { return refresh(c); }, texts({"refresh_token"}));
  routes.add(
      "POST", QStringLiteral("/auth/logout"), Access::Public,
      [this](const RouteContext &c) { return logout(c); }, texts({"refresh_token"}));
  routes.add("GET", QStringLiteral("/me"), Access::SignedIn,
             [this](const RouteContext &c) { return me(c); });
}

// Collects every broken rule instead of stopping at the first, so an empty password yields both
// "length" and "blank".
QStringList AuthModule::passwordPolicyFailures(const QString &password, const QString &email) {
  QStringList failures;
  // Characters outside the basic plane take two units in a QString but count once here: ten emoji
  // of that kind have a size of 20 and just meet the minimum of 10.
  const qsizetype codePoints = password.toUcs4().size();
  if (codePoints < kPasswordMinimum) failures << QStringLiteral("length");
  if (codePoints > kPasswordMaximum) failures << QStringLiteral("maximum");
  if (isBlank(password)) failures << QStringLiteral("blank");
  // The name is what precedes the first "@", compared without regard to case: "Waiter@" rules out
  // "myWAITER2024". A name under four characters is not looked for, as it would turn up in
  // unrelated passwords.
  const QString name = email.section(u'@', 0, 0).toLower();
  if (name.size() >= 4 && password.toLower().contains(name))
    failures << QStringLiteral("email_name");
  return failures;
}

// Callers must have settled the password, the code and any forced change; nothing is checked again
// here.
HttpReply AuthModule::signedIn(User &user) {
  user.lastLoginAt = QDateTime::currentDateTimeUtc();
  const auto pair = m_sessions.openSession(user.tenantId, user.id);
  return HttpReply::json({{"user", m_store.userJson(user)}, {"session", sessionJson(pair)}});
}

// Two-factor comes before the password change, so a change token issued here also proves that the
// code step was passed or not needed. That is why changePassword may open a session directly.
// Swapping the two steps would let a change skip the code.
HttpReply AuthModule::nextStep(User &user, bool totpDone) {
  // verifyTotp passes true for totpDone; otherwise the user would be asked for a code again after
  // each right one.
  if (!totpDone && !user.totpSecret.isEmpty()) {
    const QByteArray token =
        m_sessions.issueStepToken(SessionRegistry::StepKind::Totp, user.tenantId, user.id);
    return HttpReply::json({{"user", m_store.userJson(user)},
                            {"status", "totp_required"},
                            {"totp_token", token.toStdString()}});
  }
  // An expired password overrides the stored reason, and one that expires at this very moment
  // already counts as expired. An empty reason means that no change is due.
  QString reason = user.passwordChange;
  if (user.passwordExpiresAt <= QDateTime::currentDateTimeUtc())
    reason = QStringLiteral("password_expired");
  if (!reason.isEmpty()) {
    const QByteArray token = m_sessions.issueStepToken(SessionRegistry::StepKind::PasswordChange,
                                                       user.tenantId, user.id);
    return HttpReply::json({{"user", m_store.userJson(user)},
                            {"status", "password_change_required"},
                            {"reason", reason.toStdString()},
                            {"change_token", token.toStdString()}});
  }
  return signedIn(user);
}

HttpReply AuthModule::login(const RouteContext &context) {
  // Pruning rides on sign-in and renewal requests, whenever the registry says it is due.
  if (m_sessions.pruneDue()) sweepSessions();
  const Json body = context.request.jsonObject();
  const QStringList absent = absentFields(body, {"tenant", "email", "password"});
  if (!absent.isEmpty()) return missingFields(absent);
  const QString tenantSlug = jsonText(body, "tenant");
  const QString email = jsonText(body, "email");
  const QString &peer = context.request.peer;
  // The key comes from what was typed, not from a user found, so guesses at unknown accounts are
  // counted as well.
  const QString account = CredentialThrottle::accountKey(tenantSlug, email);
  // Asked before the hash is computed: while an account is held back even the right password is
  // refused, and the answer gives no hint that it was right.
  if (auto refusal = m_throttle.refusal(account, CredentialThrottle::Secret::Password, peer))
    return *refusal;
  Tenant *tenant = m_store.tenantBySlug(tenantSlug);
  User *user = tenant ? m_store.userByEmail(*tenant, email) : nullptr;
  // The comparison runs before any reason for refusal is looked at, so unknown, disabled and
  // ordinary accounts all go through one hash check.
  const PasswordHash &hash = user ? user->password : m_standIn;
  const bool matches = hash.matches(jsonText(body, "password"));
  // A temporary password is good for one sign-in before its expiry. The flags are only read here;
  // they are set below once the password has been accepted.
  const bool temporaryDone =
      user && user->temporaryPassword &&
      (user->temporaryUsed || user->temporaryExpiresAt <= QDateTime::currentDateTimeUtc());
  // All these cases share one answer and one count of failure, so the reply does not tell a wrong
  // password from a disabled account. Only a known user can be logged, since the entry needs a
  // tenant and an id.
  if (!user || !matches || user->disabled || temporaryDone) {
    m_throttle.failed(account, CredentialThrottle::Secret::Password, peer);
    if (user) recordSignIn(*user, QStringLiteral("auth.login_failed"), peer);
    return HttpReply::error(401, QStringLiteral("invalid_credentials"),
                            QStringLiteral("The company, e-mail or password is wrong."));
  }
  m_throttle.succeeded(account, CredentialThrottle::Secret::Password);
  // Spent as soon as the password is accepted, even if the code or the change that follows is
  // never completed.
  if (user->temporaryPassword) user->temporaryUsed = true;
  // Written at the password step, so the entry does not wait for a code or a password change that
  // may still be due.
  recordSignIn(*user, QStringLiteral("auth.login"), peer);
  return nextStep(*user, false);
}

// Uses the same parts as the key in login, the slug and the e-mail, so guesses made inside a
// session count with those made at sign-in. The tenant id stands in when the tenant is not found.
QString AuthModule::accountOf(const User &user) {
  const Tenant *tenant = m_store.tenantById(user.tenantId);
  return CredentialThrottle::accountKey(tenant ? tenant->slug : user.tenantId, user.email);
}

std::optional<HttpReply> AuthModule::checkPassword(const User &user, const QString &password,
                                                   const QString &peer) {
  const QString account = accountOf(user);
  // The hold must be checked before the password, or a right guess would still show through while
  // the account is held back.
  if (auto refusal = m_throttle.refusal(account, CredentialThrottle::Secret::Password, peer))
    return refusal;
  if (!user.password.matches(password)) {
    m_throttle.failed(account, CredentialThrottle::Secret::Password, peer);
    return HttpReply::error(422, QStringLiteral("invalid_current_password"),
                            QStringLiteral("The current password is wrong."));
  }
  m_throttle.succeeded(account, CredentialThrottle::Secret::Password);
  return std::nullopt;
}

// The secret is passed in, not read from the user, so a code can be checked against one that is
// not stored yet. Success uses the code up: a second call with the same code fails.
std::optional<HttpReply> AuthModule::checkCode(User &user, const QByteArray &secret,
                                               const QString &code, const QString &peer) {
  const QString account = accountOf(user);
  if (auto refusal = m_throttle.refusal(account, CredentialThrottle::Secret::Code, peer))
    return refusal;
  if (!takeTotpCode(user, secret, code)) {
    m_throttle.failed(account, CredentialThrottle::Secret::Code, peer);
    return HttpReply::error(422, QStringLiteral("invalid_totp_code"),
                            QStringLiteral("The code is wrong or has expired."));
  }
  m_throttle.succeeded(account, CredentialThrottle::Secret::Code);
  return std::nullopt;
}

// Does nothing until an audit trail is set. The id and the time are left blank because the trail
// stamps them itself. The account is named as the actor even for a failed attempt.
void AuthModule::recordSignIn(const User &user, const QString &action, const QString &ip) {
  if (!m_audit) return;
  AuditRecord record;
  record.action = action;
  record.entity = QStringLiteral("auth");
  record.entityId = user.id;
  record.actorId = user.id;
  record.actorRole = user.role;
  record.ip = ip;
  m_audit->record(user.tenantId, std::move(record));
}

HttpReply AuthModule::verifyTotp(const RouteContext &context) {
  const QByteArray token = context.request.bearerToken();
  // Looking the token up does not use it up, so a mistyped code can be corrected with the same
  // token.
  const auto principal = m_sessions.stepPrincipal(SessionRegistry::StepKind::Totp, token);
  User *user = principal ? m_store.user(principal->tenantId, principal->userId) : nullptr;
  if (!user)
    return HttpReply::error(401, QStringLiteral("unauthorized"),
                            QStringLiteral("The two-factor step has expired."));
  const Json body = context.request.jsonObject();
  if (jsonText(body, "code").trimmed().isEmpty()) return missingFields({QStringLiteral("code")});
  // A 429 means no code was compared, so it does not count against the token. A wrong code does,
  // and once failStep reports 5 the token is consumed and the user has to start again with the
  // password.
  if (auto refusal =
          checkCode(*user, user->totpSecret, jsonText(body, "code"), context.request.peer)) {
    // Guessing is bounded: a million codes cannot be tried on one step token, nor on the
    // fresh ones that signing in again hands out (the account's count above).
    if (refusal->status != 429 && m_sessions.failStep(token) >= kMaxTotpFailures)
      m_sessions.consumeStepToken(token);
    return *refusal;
  }
  // Consumed before going on, so one step token cannot complete two sign-ins.
  m_sessions.consumeStepToken(token);
  return nextStep(*user, true);
}

// The last step is kept per user and not per secret, so after a code of one secret has been taken,
// a code of another secret from the same step is refused too.
bool AuthModule::takeTotpCode(User &user, const QByteArray &secret, const QString &code) {
  const auto step = totp::matchingStep(secret, code, m_unixClock());
  // A code is taken once: one seen in a sign-in is no good for the next, even within its step.
  if (!step || *step <= user.lastTotpStep) return false;
  // With step 100 stored, codes of steps 99 and 100 are refused from now on and one of step 101 is
  // taken. The caller's user must be the stored one, or the code could be used again.
  user.lastTotpStep = *step;
  return true;
}

HttpReply AuthModule::changePassword(const RouteContext &context) {
  const QByteArray token = context.request.bearerToken();
  Principal principal;
  bool withChangeToken = false;
  // The change token from a sign-in is tried first, then an ordinary access token. Which one
  // fitted decides the answer at the end.
  if (auto step = m_sessions.stepPrincipal(SessionRegistry::StepKind::PasswordChange, token)) {
    principal = *step;
    withChangeToken = true;
  } else if (auto refusal = checkBearer(m_sessions, context.request, &principal)) {
    return *refusal;
  }
  User *user = m_store.user(principal.tenantId, principal.userId);
  if (!user) return HttpReply::error(401, QStringLiteral("unauthorized"));

  const Json body = context.request.jsonObject();
  const QStringList absent = absentFields(body, {"current_password", "new_password"});
  if (!absent.isEmpty()) return missingFields(absent);
  // The current password is required with either token, and wrong ones count towards the same hold
  // as at sign-in.
  if (auto refusal = checkPassword(*user, jsonText(body, "current_password"), context.request.peer))
    return *refusal;
  const QString next = jsonText(body, "new_password");
  QStringList failures = passwordPolicyFailures(next, user->email);
  // checkPassword has just confirmed the current password, so comparing the two texts is enough to
  // detect reuse. Older passwords are not compared.
  if (next == jsonText(body, "current_password")) failures << QStringLiteral("reused");
  if (!failures.isEmpty()) {
    Json rules = Json::array();
    for (const QString &rule : failures) rules.push_back(rule.toStdString());
    return HttpReply::error(422, QStringLiteral("password_policy"),
                            QStringLiteral("The new password breaks the password rules."),
                            {{"rules", rules}});
  }
  // Nothing is written before this point, so a refused change leaves the account as it was. The
  // flags must be cleared along with the new hash: a leftover reason would demand another change
  // at the next sign-in, and a temporary password already used would make login refuse the new
  // one.
  user->password = PasswordHash::of(next);
  user->passwordChange.clear();
  user->temporaryPassword = false;
  user->passwordExpiresAt = QDateTime::currentDateTimeUtc().addDays(kPasswordValidityDays);
  // Whoever signed in with the old password is out; the sign-in that changed it stays.
  ended(m_sessions.endSessionsOf(user->id, principal.sessionId));
  // A user who came with an access token keeps that session and needs no new tokens; one who came
  // with a change token has none yet and gets a session now.
  if (!withChangeToken) return HttpReply::json({{"user", m_store.userJson(*user)}});
  return signedIn(*user);
}

HttpReply AuthModule::refresh(const RouteContext &context) {
  if (m_sessions.pruneDue()) sweepSessions();
  const QString presented = jsonText(context.request.jsonObject(), "refresh_token");
  if (presented.isEmpty()) return missingFields({QStringLiteral("refresh_token")});
  SessionRegistry::TokenPair pair;
  Principal principal;
  switch (m_sessions.rotate(presented.toUtf8(), &pair, &principal)) {
    // Only this case has a session to report to the handler; the client gets the same answer as
    // for a revoked one.
    case SessionRegistry::RefreshCheck::Ended:
      ended({principal.sessionId});
      [[fallthrough]];
    case SessionRegistry::RefreshCheck::Revoked:
      return HttpReply::error(401, QStringLiteral("invalid_session"),
                              QStringLiteral("The session has ended."));
    case SessionRegistry::RefreshCheck::Unknown:
      return HttpReply::error(401, QStringLiteral("unauthorized"),
                              QStringLiteral("Unknown refresh token."));
    case SessionRegistry::RefreshCheck::Rotated:
      break;
  }
  // The account may have been removed since the session was opened, so a successful rotation alone
  // is not enough.
  User *user = m_store.user(principal.tenantId, principal.userId);
  if (!user) return HttpReply::error(401, QStringLiteral("invalid_session"));
  return HttpReply::json({{"user", m_store.userJson(*user)}, {"session", sessionJson(pair)}});
}

// Answers 204 whether or not the token matched a session, so signing out twice is no error. No
// access token is needed, which lets a client sign out after its own has expired.
HttpReply AuthModule::logout(const RouteContext &context) {
  const QByteArray refreshToken = jsonText(context.request.jsonObject(), "refresh_token").toUtf8();
  if (auto sessionId = m_sessions.endSession(refreshToken)) ended({*sessionId});
  return HttpReply::noContent();
}

// An empty list is dropped here, so callers can pass on any result and the handler is called only
// when some session ended.
void AuthModule::ended(const QStringList &sessionIds) {
  if (!sessionIds.isEmpty() && m_sessionsEnded) m_sessionsEnded(sessionIds);
}

bool AuthModule::disableAccount(const QString &idOrEmail) {
  User *user = m_store.findUser(idOrEmail);
  if (!user) return false;
  user->disabled = true;
  // refresh does not look at the disabled flag, so ending the sessions is what stops renewal; the
  // flag stops new sign-ins.
  ended(m_sessions.endSessionsOf(user->id));
  return true;
}

bool AuthModule::deleteAccount(const QString &idOrEmail) {
  User *user = m_store.findUser(idOrEmail);
  if (!user) return false;
  // Copied because user points into the list that is erased from below: erasing moves elements,
  // and the id behind the pointer could change while the predicate still compares with it.
  const QString userId = user->id;
  Tenant *tenant = m_store.tenantById(user->tenantId);
  ended(m_sessions.endSessionsOf(userId));
  std::erase_if(tenant->users, [&](const User &u) { return u.id == userId; });
  return true;
}

// Relies on the route being registered as SignedIn, which is what supplies the principal
// dereferenced here.
HttpReply AuthModule::me(const RouteContext &context) {
  User *user = m_store.user(context.principal->tenantId, context.principal->userId);
  if (!user) return HttpReply::error(401, QStringLiteral("invalid_session"));
  Json answer = m_store.userJson(*user);
  answer["totp_enabled"] = !user->totpSecret.isEmpty();
  return HttpReply::json(answer);
}
