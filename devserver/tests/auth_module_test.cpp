#include "auth_module.h"
#include "dev_server_fixture.h"
#include "totp.h"

#include <QDateTime>
#include <QThread>

namespace {

class AuthModuleTest : public DevServerFixture {};

struct LoginCase {
  std::string email;
  std::string password;
  std::string status;  // empty: signed in
  std::string reason;
};

TEST_F(AuthModuleTest, LoginAnswersEachStatusWithTheUser) {
  const std::vector<LoginCase> cases = {
      {kWaiterEmail, kWaiterPassword, "", ""},
      {"secure@demo.example", "secure-demo-pass", "totp_required", ""},
      {"newbie@demo.example", "newbie-demo-pass", "password_change_required", "first_login"},
      {"expired@demo.example", "expired-demo-pass", "password_change_required", "password_expired"},
  };
  for (const LoginCase &c : cases) {
    SCOPED_TRACE(c.email);
    const WireAnswer answer = api.post("/auth/login", loginBody(c.email, c.password));
    ASSERT_EQ(answer.status, 200) << answer.raw.toStdString();
    const Json &user = answer.body["user"];
    EXPECT_EQ(user["email"], c.email);
    EXPECT_EQ(user["tenant"]["slug"], "demo");
    EXPECT_TRUE(user["tenant"].contains("deletion_due_at"));
    EXPECT_TRUE(user["password_expires_at"].is_string());
    if (c.status.empty()) {
      EXPECT_FALSE(answer.body.contains("status"));
      EXPECT_TRUE(answer.body["session"]["access_token"].is_string());
      EXPECT_TRUE(answer.body["session"]["refresh_token"].is_string());
      continue;
    }
    EXPECT_EQ(answer.body["status"], c.status);
    EXPECT_FALSE(answer.body.contains("session"));
    if (c.status == "totp_required") {
      EXPECT_TRUE(answer.body["totp_token"].is_string());
    }
    if (!c.reason.empty()) {
      EXPECT_EQ(answer.body["reason"], c.reason);
      EXPECT_TRUE(answer.body["change_token"].is_string());
    }
  }
}

TEST_F(AuthModuleTest, UserCarriesDottedPermissionsOrLeavesThemToTheRole) {
  const WireAnswer waiter = api.post("/auth/login", loginBody(kWaiterEmail, kWaiterPassword));
  EXPECT_EQ(waiter.body["user"]["permissions"], Json({"floor", "bills.close", "items.cancel"}));
  EXPECT_EQ(waiter.body["user"]["branch_ids"], Json({"b-hall"}));
  const WireAnswer owner =
      api.post("/auth/login", loginBody("owner@demo.example", "owner-demo-pass"));
  EXPECT_EQ(owner.body["user"]["role"], "owner");
  EXPECT_FALSE(owner.body["user"].contains("permissions"));
}

TEST_F(AuthModuleTest, RefusedLoginsUseTheErrorBody) {
  struct Case {
    Json body;
    int status;
    std::string code;
  };
  const std::vector<Case> cases = {
      {loginBody(kWaiterEmail, "wrong-password"), 401, "invalid_credentials"},
      {{{"tenant", "nowhere"}, {"email", kWaiterEmail}, {"password", kWaiterPassword}},
       401,
       "invalid_credentials"},
      // The slug is matched as sent: the client trims and lower-cases it.
      {{{"tenant", " Demo "}, {"email", kWaiterEmail}, {"password", kWaiterPassword}},
       401,
       "invalid_credentials"},
      {{{"tenant", "demo"}, {"email", kWaiterEmail}}, 400, "missing_fields"},
      {Json::array(), 400, "missing_fields"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.body.dump());
    const WireAnswer answer = api.post("/auth/login", c.body);
    EXPECT_EQ(answer.status, c.status);
    ASSERT_TRUE(answer.body["error"].is_object()) << answer.raw.toStdString();
    EXPECT_EQ(answer.body["error"]["code"], c.code);
    EXPECT_TRUE(answer.body["error"]["message"].is_string());
    EXPECT_TRUE(answer.body["error"]["details"].is_object());
    EXPECT_EQ(answer.contentType, "application/json");
  }
}

TEST_F(AuthModuleTest, TotpStepSignsInWithTheCurrentCodeAndKeepsTheTokenAfterAWrongOne) {
  const WireAnswer login =
      api.post("/auth/login", loginBody("secure@demo.example", "secure-demo-pass"));
  const QByteArray token = QByteArray::fromStdString(login.body["totp_token"]);
  const QByteArray secret = *totp::decodeBase32(QStringLiteral("JBSWY3DPEHPK3PXP"));
  const QString current = totp::code(secret, QDateTime::currentSecsSinceEpoch());
  const QString wrong =
      QStringLiteral("%1").arg((current.toInt() + 500000) % 1000000, 6, 10, QChar(u'0'));

  const WireAnswer refused = api.post("/auth/totp", Json{{"code", wrong.toStdString()}}, token);
  EXPECT_EQ(refused.status, 422);
  EXPECT_EQ(refused.errorCode(), "invalid_totp_code");

  const WireAnswer accepted = api.post("/auth/totp", Json{{"code", current.toStdString()}}, token);
  ASSERT_EQ(accepted.status, 200) << accepted.raw.toStdString();
  EXPECT_EQ(accepted.body["user"]["id"], "u-secure");
  EXPECT_TRUE(accepted.body["session"]["access_token"].is_string());

  // The step token is spent once it has signed in.
  const WireAnswer again = api.post("/auth/totp", Json{{"code", current.toStdString()}}, token);
  EXPECT_EQ(again.status, 401);
  EXPECT_EQ(again.errorCode(), "unauthorized");
}

TEST_F(AuthModuleTest, TotpNeedsItsOwnTokenNotAnAccessToken) {
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  const WireAnswer answer = api.post("/auth/totp", Json{{"code", "123456"}}, tokens.access);
  EXPECT_EQ(answer.status, 401);
}

TEST(PasswordPolicy, CountsCodePointsAndRefusesTheEmailName) {
  struct Case {
    QString password;
    QString email;
    QStringList failures;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("123456789"), QStringLiteral("waiter@x.example"), {"length"}},
      {QStringLiteral("1234567890"), QStringLiteral("waiter@x.example"), {}},
      // Nine emoji are nine code points, although eighteen UTF-16 units.
      {QString::fromUtf8("😀😀😀😀😀😀😀😀😀"), QStringLiteral("a@x.example"), {"length"}},
      {QString(129, u'x'), QStringLiteral("a@x.example"), {"maximum"}},
      {QString(128, u'x'), QStringLiteral("a@x.example"), {}},
      {QStringLiteral("my-WAITER-secret"), QStringLiteral("Waiter@x.example"), {"email_name"}},
      // A name of three characters is not tested.
      {QStringLiteral("bob-the-builder"), QStringLiteral("bob@x.example"), {}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(AuthModule::passwordPolicyFailures(c.password, c.email), c.failures)
        << c.password.toStdString();
  }
}

TEST_F(AuthModuleTest, ForcedPasswordChangeEnforcesThePolicyThenSignsIn) {
  const WireAnswer login =
      api.post("/auth/login", loginBody("newbie@demo.example", "newbie-demo-pass"));
  const QByteArray changeToken = QByteArray::fromStdString(login.body["change_token"]);

  const std::vector<std::pair<std::string, std::string>> refused = {
      {"short-one", "password_policy"},
      {"i-am-newbie-here", "password_policy"},
  };
  for (const auto &[password, code] : refused) {
    const WireAnswer answer = api.post(
        "/auth/change-password",
        Json{{"current_password", "newbie-demo-pass"}, {"new_password", password}}, changeToken);
    EXPECT_EQ(answer.status, 422) << password;
    EXPECT_EQ(answer.errorCode(), code) << password;
  }
  const WireAnswer wrongCurrent =
      api.post("/auth/change-password",
               Json{{"current_password", "not-it-at-all"}, {"new_password", "a-fresh-password"}},
               changeToken);
  EXPECT_EQ(wrongCurrent.errorCode(), "invalid_current_password");

  const WireAnswer changed =
      api.post("/auth/change-password",
               Json{{"current_password", "newbie-demo-pass"}, {"new_password", "a-fresh-password"}},
               changeToken);
  ASSERT_EQ(changed.status, 200) << changed.raw.toStdString();
  EXPECT_EQ(changed.body["user"]["id"], "u-newbie");
  EXPECT_TRUE(changed.body["session"]["access_token"].is_string());

  EXPECT_EQ(api.post("/auth/login", loginBody("newbie@demo.example", "newbie-demo-pass")).status,
            401);
  const WireAnswer relogin =
      api.post("/auth/login", loginBody("newbie@demo.example", "a-fresh-password"));
  EXPECT_EQ(relogin.status, 200);
  EXPECT_FALSE(relogin.body.contains("status")) << "the forced change is done";
}

TEST_F(AuthModuleTest, SignedInPasswordChangeUsesTheAccessToken) {
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  const Json body = {{"current_password", kWaiterPassword}, {"new_password", "another-password"}};
  EXPECT_EQ(api.post("/auth/change-password", body).status, 401);
  const WireAnswer changed = api.post("/auth/change-password", body, tokens.access);
  ASSERT_EQ(changed.status, 200) << changed.raw.toStdString();
  EXPECT_EQ(changed.body["user"]["id"], "u-waiter");
  EXPECT_EQ(api.post("/auth/login", loginBody(kWaiterEmail, "another-password")).status, 200);
}

TEST_F(AuthModuleTest, RefreshRotatesAndRefusesTheOldToken) {
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  const WireAnswer renewed =
      api.post("/auth/refresh", Json{{"refresh_token", tokens.refresh.toStdString()}});
  ASSERT_EQ(renewed.status, 200) << renewed.raw.toStdString();
  EXPECT_EQ(renewed.body["user"]["id"], "u-waiter");
  const std::string nextRefresh = renewed.body["session"]["refresh_token"];
  const QByteArray nextAccess =
      QByteArray::fromStdString(renewed.body["session"]["access_token"].get<std::string>());
  EXPECT_NE(nextRefresh, tokens.refresh.toStdString());
  EXPECT_EQ(api.get("/me", nextAccess).status, 200);

  const WireAnswer reused =
      api.post("/auth/refresh", Json{{"refresh_token", tokens.refresh.toStdString()}});
  EXPECT_EQ(reused.status, 401);
  EXPECT_EQ(reused.errorCode(), "invalid_session");
  EXPECT_EQ(api.post("/auth/refresh", Json{{"refresh_token", "made-up"}}).status, 401);
  EXPECT_EQ(api.post("/auth/refresh", Json{{"refresh_token", nextRefresh}}).status, 200);
}

TEST_F(AuthModuleTest, LogoutEndsTheSessionOfItsRefreshToken) {
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  EXPECT_EQ(api.post("/auth/logout", Json{{"refresh_token", tokens.refresh.toStdString()}}).status,
            204);
  EXPECT_EQ(
      api.post("/auth/refresh", Json{{"refresh_token", tokens.refresh.toStdString()}}).errorCode(),
      "invalid_session");
  const WireAnswer me = api.get("/me", tokens.access);
  EXPECT_EQ(me.status, 401);
  EXPECT_EQ(me.errorCode(), "invalid_session");
}

TEST_F(AuthModuleTest, BearerCheckTellsMissingAndExpiredFromRevoked) {
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  const WireAnswer me = api.get("/me", tokens.access);
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.body["id"], "u-waiter");

  EXPECT_EQ(api.get("/me").errorCode(), "unauthorized");
  EXPECT_EQ(api.get("/me", "not-a-token").errorCode(), "unauthorized");
  EXPECT_EQ(api.get("/nothing/here").errorCode(), "unauthorized");
  EXPECT_EQ(api.get("/nothing/here", tokens.access).errorCode(), "not_found");

  server.sessions().revokeAccessTokens();
  const WireAnswer revoked = api.get("/me", tokens.access);
  EXPECT_EQ(revoked.status, 401);
  EXPECT_EQ(revoked.errorCode(), "invalid_session");
  // The session itself lives on: a renewal still works.
  EXPECT_EQ(api.post("/auth/refresh", Json{{"refresh_token", tokens.refresh.toStdString()}}).status,
            200);
}

TEST_F(AuthModuleTest, AccessTokensExpireAfterTheSetLifetime) {
  server.setAccessTokenLifetime(std::chrono::milliseconds(300));
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  EXPECT_EQ(api.get("/me", tokens.access).status, 200);
  QThread::msleep(400);
  const WireAnswer expired = api.get("/me", tokens.access);
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.errorCode(), "unauthorized");
}

}  // namespace
