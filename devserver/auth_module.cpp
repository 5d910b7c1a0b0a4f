#include "auth_module.h"

#include "bearer_check.h"
#include "totp.h"

#include <QDateTime>

namespace {
constexpr int kPasswordMinimum = 10;
constexpr int kPasswordMaximum = 128;
constexpr int kPasswordValidityDays = 90;

Json sessionJson(const SessionRegistry::TokenPair &pair) {
  return {{"access_token", pair.accessToken.toStdString()},
          {"refresh_token", pair.refreshToken.toStdString()}};
}

HttpReply missingFields(const QStringList &fields) {
  Json list = Json::array();
  for (const QString &field : fields) list.push_back(field.toStdString());
  return HttpReply::error(400, QStringLiteral("missing_fields"),
                          QStringLiteral("Required fields are missing."), {{"fields", list}});
}

// The text fields of the body that are absent, not texts or empty.
QStringList absentFields(const Json &body, std::initializer_list<const char *> keys) {
  QStringList absent;
  for (const char *key : keys) {
    if (jsonText(body, key).isEmpty()) absent << QString::fromLatin1(key);
  }
  return absent;
}
}  // namespace

AuthModule::AuthModule(TenantStore &store, SessionRegistry &sessions)
    : m_store(store),
      m_sessions(sessions),
      m_unixClock([] { return QDateTime::currentSecsSinceEpoch(); }) {}

void AuthModule::addRoutes(RouteTable &routes) {
  using Access = RouteTable::Access;
  routes.add("POST", QStringLiteral("/auth/login"), Access::Public,
             [this](const RouteContext &c) { return login(c); });
  routes.add("POST", QStringLiteral("/auth/totp"), Access::Public,
             [this](const RouteContext &c) { return verifyTotp(c); });
  routes.add("POST", QStringLiteral("/auth/change-password"), Access::Public,
             [this](const RouteContext &c) { return changePassword(c); });
  routes.add("POST", QStringLiteral("/auth/refresh"), Access::Public,
             [this](const RouteContext &c) { return refresh(c); });
  routes.add("POST", QStringLiteral("/auth/logout"), Access::Public,
             [this](const RouteContext &c) { return logout(c); });
  routes.add("GET", QStringLiteral("/me"), Access::SignedIn,
             [this](const RouteContext &c) { return me(c); });
}

QStringList AuthModule::passwordPolicyFailures(const QString &password, const QString &email) {
  QStringList failures;
  const qsizetype codePoints = password.toUcs4().size();
  if (codePoints < kPasswordMinimum) failures << QStringLiteral("length");
  if (codePoints > kPasswordMaximum) failures << QStringLiteral("maximum");
  const QString name = email.section(u'@', 0, 0).toLower();
  if (name.size() >= 4 && password.toLower().contains(name))
    failures << QStringLiteral("email_name");
  return failures;
}

HttpReply AuthModule::signedIn(User &user) {
  const auto pair = m_sessions.openSession(user.tenantId, user.id);
  return HttpReply::json({{"user", m_store.userJson(user)}, {"session", sessionJson(pair)}});
}

HttpReply AuthModule::nextStep(User &user, bool totpDone) {
  if (!totpDone && !user.totpSecret.isEmpty()) {
    const QByteArray token =
        m_sessions.issueStepToken(SessionRegistry::StepKind::Totp, user.tenantId, user.id);
    return HttpReply::json({{"user", m_store.userJson(user)},
                            {"status", "totp_required"},
                            {"totp_token", token.toStdString()}});
  }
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
  const Json body = context.request.jsonObject();
  const QStringList absent = absentFields(body, {"tenant", "email", "password"});
  if (!absent.isEmpty()) return missingFields(absent);
  Tenant *tenant = m_store.tenantBySlug(jsonText(body, "tenant"));
  User *user = tenant ? m_store.userByEmail(*tenant, jsonText(body, "email")) : nullptr;
  if (!user || !user->password.matches(jsonText(body, "password")))
    return HttpReply::error(401, QStringLiteral("invalid_credentials"),
                            QStringLiteral("The company, e-mail or password is wrong."));
  return nextStep(*user, false);
}

HttpReply AuthModule::verifyTotp(const RouteContext &context) {
  const QByteArray token = context.request.bearerToken();
  const auto principal = m_sessions.stepPrincipal(SessionRegistry::StepKind::Totp, token);
  User *user = principal ? m_store.user(principal->tenantId, principal->userId) : nullptr;
  if (!user)
    return HttpReply::error(401, QStringLiteral("unauthorized"),
                            QStringLiteral("The two-factor step has expired."));
  const Json body = context.request.jsonObject();
  if (jsonText(body, "code").trimmed().isEmpty()) return missingFields({QStringLiteral("code")});
  if (!totp::verify(user->totpSecret, jsonText(body, "code"), m_unixClock()))
    return HttpReply::error(422, QStringLiteral("invalid_totp_code"),
                            QStringLiteral("The code is wrong or has expired."));
  m_sessions.consumeStepToken(token);
  return nextStep(*user, true);
}

HttpReply AuthModule::changePassword(const RouteContext &context) {
  const QByteArray token = context.request.bearerToken();
  Principal principal;
  bool withChangeToken = false;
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
  if (!user->password.matches(jsonText(body, "current_password")))
    return HttpReply::error(422, QStringLiteral("invalid_current_password"),
                            QStringLiteral("The current password is wrong."));
  const QString next = jsonText(body, "new_password");
  const QStringList failures = passwordPolicyFailures(next, user->email);
  if (!failures.isEmpty()) {
    Json rules = Json::array();
    for (const QString &rule : failures) rules.push_back(rule.toStdString());
    return HttpReply::error(422, QStringLiteral("password_policy"),
                            QStringLiteral("The new password breaks the password rules."),
                            {{"rules", rules}});
  }
  user->password = PasswordHash::of(next);
  user->passwordChange.clear();
  user->passwordExpiresAt = QDateTime::currentDateTimeUtc().addDays(kPasswordValidityDays);
  if (!withChangeToken) return HttpReply::json({{"user", m_store.userJson(*user)}});
  m_sessions.consumeStepToken(token);
  return signedIn(*user);
}

HttpReply AuthModule::refresh(const RouteContext &context) {
  const QString presented = jsonText(context.request.jsonObject(), "refresh_token");
  if (presented.isEmpty()) return missingFields({QStringLiteral("refresh_token")});
  SessionRegistry::TokenPair pair;
  Principal principal;
  switch (m_sessions.rotate(presented.toUtf8(), &pair, &principal)) {
    case SessionRegistry::RefreshCheck::Revoked:
      return HttpReply::error(401, QStringLiteral("invalid_session"),
                              QStringLiteral("The session has ended."));
    case SessionRegistry::RefreshCheck::Unknown:
      return HttpReply::error(401, QStringLiteral("unauthorized"),
                              QStringLiteral("Unknown refresh token."));
    case SessionRegistry::RefreshCheck::Rotated:
      break;
  }
  User *user = m_store.user(principal.tenantId, principal.userId);
  if (!user) return HttpReply::error(401, QStringLiteral("invalid_session"));
  return HttpReply::json({{"user", m_store.userJson(*user)}, {"session", sessionJson(pair)}});
}

HttpReply AuthModule::logout(const RouteContext &context) {
  m_sessions.endSession(jsonText(context.request.jsonObject(), "refresh_token").toUtf8());
  return HttpReply::noContent();
}

HttpReply AuthModule::me(const RouteContext &context) {
  User *user = m_store.user(context.principal->tenantId, context.principal->userId);
  if (!user) return HttpReply::error(401, QStringLiteral("invalid_session"));
  return HttpReply::json(m_store.userJson(*user));
}
