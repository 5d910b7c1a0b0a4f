/*
 * Checks how users get in and stay in: password, two-factor step, forced and voluntary password
 * change, renewal, logout, throttling and disabled accounts. A right password yields either a
 * session or a token that is good for the next step alone. Most tests share the common fixture and
 * its API client; the throttle tests start a server of their own with tight bounds and call it
 * from several loopback addresses. Tests of code reuse and throttling replace the server's Unix
 * clock, while those of token lifetimes really sleep.
 */
#include "auth_module.h"
#include "dev_server_fixture.h"
#include "raw_connection.h"
#include "totp.h"

#include <QDateTime>
#include <QThread>

#include <memory>

namespace {

class AuthModuleTest : public DevServerFixture {};

struct LoginCase {
  std::string email;
  std::string password;
  std::string status;  // empty: signed in
  // Empty: neither a reason nor a change token is looked for.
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
    // An unfinished sign-in is not an error: a needed code or password change also answers 200 and
    // is told by its status field.
    ASSERT_EQ(answer.status, 200) << answer.raw.toStdString();
    const Json &user = answer.body["user"];
    EXPECT_EQ(user["email"], c.email);
    EXPECT_EQ(user["tenant"]["slug"], "demo");
    // Checks just the presence of the key, since its value is null while no deletion is pending.
    EXPECT_TRUE(user["tenant"].contains("deletion_due_at"));
    EXPECT_TRUE(user["password_expires_at"].is_string());
    if (c.status.empty()) {
      EXPECT_FALSE(answer.body.contains("status"));
      EXPECT_TRUE(answer.body["session"]["access_token"].is_string());
      EXPECT_TRUE(answer.body["session"]["refresh_token"].is_string());
      continue;
    }
    EXPECT_EQ(answer.body["status"], c.status);
    // No session may be handed out before the second step is done, or that step could be skipped.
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
  // Arrays compare element by element, so the order of the permissions counts too.
  EXPECT_EQ(waiter.body["user"]["permissions"], Json({"floor", "bills.close", "items.cancel"}));
  EXPECT_EQ(waiter.body["user"]["branch_ids"], Json({"b-hall"}));
  const WireAnswer owner =
      api.post("/auth/login", loginBody("owner@demo.example", "owner-demo-pass"));
  EXPECT_EQ(owner.body["user"]["role"], "owner");
  // The key has to be absent: an empty list would say that the owner may do nothing.
  EXPECT_FALSE(owner.body["user"].contains("permissions"));
}

TEST_F(AuthModuleTest, RefusedLoginsUseTheErrorBody) {
  struct Case {
    Json body;
    int status;
    std::string code;
  };
  // An unknown company answers exactly like a wrong password, so the answer does not tell which
  // companies exist. A field that is absent and one that is null both count as missing, while a
  // number in place of a text is a wrong type.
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
      {{{"tenant", "demo"}, {"email", kWaiterEmail}, {"password", nullptr}}, 400, "missing_fields"},
      // A value of another type is not a missing one.
      {{{"tenant", "demo"}, {"email", kWaiterEmail}, {"password", 1234567890}},
       400,
       "invalid_type"},
      {Json::array(), 400, "invalid_body"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.body.dump());
    const WireAnswer answer = api.post("/auth/login", c.body);
    EXPECT_EQ(answer.status, c.status);
    // Stops here if there is no error object, because the lines below read its fields. The details
    // must be an object even where there is nothing to tell.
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
  const QByteArray secret = *totp::decodeBase32(QStringLiteral("JBFHX9CSUMMI2IFV"));
  const QString current = totp::code(secret, QDateTime::currentSecsSinceEpoch());
  // Half a million added modulo a million never gives the current code back: 700123 becomes
  // 200123. The padding keeps six digits, so 500042 becomes 000042 and not 42.
  const QString wrong =
      QStringLiteral("%1").arg((current.toInt() + 500000) % 1000000, 6, 10, QChar(u'0'));

  // Sent before the right code and with the same token, to show that one wrong guess does not use
  // the token up.
  const WireAnswer refused = api.post("/auth/totp", Json{{"code", wrong.toStdString()}}, token);
  EXPECT_EQ(refused.status, 422);
  EXPECT_EQ(refused.errorCode(), "invalid_totp_code");

  const WireAnswer accepted = api.post("/auth/totp", Json{{"code", current.toStdString()}}, token);
  ASSERT_EQ(accepted.status, 200) << accepted.raw.toStdString();
  EXPECT_EQ(accepted.body["user"]["id"], "u-secure");
  EXPECT_TRUE(accepted.body["session"]["access_token"].is_string());

  // The step token is spent once it has signed in.
  const WireAnswer again = api.post("/auth/totp", Json{{"code", current.toStdString()}}, token);
  // A spent code alone would answer 422, so 401 shows that the token is refused before the code is
  // looked at.
  EXPECT_EQ(again.status, 401);
  EXPECT_EQ(again.errorCode(), "unauthorized");
}

// The access token is valid for other calls; it is refused here because it was not issued for the
// two-factor step.
TEST_F(AuthModuleTest, TotpNeedsItsOwnTokenNotAnAccessToken) {
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  const WireAnswer answer = api.post("/auth/totp", Json{{"code", "123456"}}, tokens.access);
  EXPECT_EQ(answer.status, 401);
}

// Calls the policy directly without a server and expects the names of the broken rules, an empty
// list meaning acceptance.
TEST(PasswordPolicy, CountsCodePointsAndRefusesTheEmailName) {
  struct Case {
    QString password;
    QString email;
    QStringList failures;
  };
  // The rows sit on both sides of the limits: 9 characters fail and 10 pass, 128 pass and 129
  // fail. The email name is the part before the @ and is found anywhere in the password, whatever
  // the case. Tabs, line breaks, zero-width and no-break spaces count as blank just like ordinary
  // spaces and NUL characters.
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
      // Long enough, but nothing anyone could type on purpose.
      {QString(12, u' '), QStringLiteral("a@x.example"), {"blank"}},
      {QString(12, QChar(0)), QStringLiteral("a@x.example"), {"blank"}},
      {QStringLiteral(" \t \u200B \n  \r  \u00A0 "), QStringLiteral("a@x.example"), {"blank"}},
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

  // The last row breaks two rules at once, and both must be reported, in this order. The twelve
  // NUL characters reach the server because JSON carries them as escapes.
  const std::vector<std::pair<std::string, Json>> refused = {
      {"short-one", {"length"}},
      {"i-am-newbie-here", {"email_name"}},
      {std::string(12, ' '), {"blank"}},
      {std::string(12, '\0'), {"blank"}},
      {"newbie-demo-pass", {"email_name", "reused"}},
  };
  // None of these refusals may use up the change token, since the successful change below sends
  // the same one.
  for (const auto &[password, rules] : refused) {
    const WireAnswer answer = api.post(
        "/auth/change-password",
        Json{{"current_password", "newbie-demo-pass"}, {"new_password", password}}, changeToken);
    EXPECT_EQ(answer.status, 422) << password;
    EXPECT_EQ(answer.errorCode(), "password_policy") << password;
    EXPECT_EQ(answer.body["error"]["details"]["rules"], rules) << password;
  }
  // The new password is acceptable here, so the refusal can only concern the current one.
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

  // The old password has to stop working as soon as the new one is set.
  EXPECT_EQ(api.post("/auth/login", loginBody("newbie@demo.example", "newbie-demo-pass")).status,
            401);
  const WireAnswer relogin =
      api.post("/auth/login", loginBody("newbie@demo.example", "a-fresh-password"));
  EXPECT_EQ(relogin.status, 200);
  EXPECT_FALSE(relogin.body.contains("status")) << "the forced change is done";
}

TEST_F(AuthModuleTest, SignedInPasswordChangeUsesTheAccessTokenAndEndsTheOtherSignIns) {
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  // A second sign-in of the same user, which the change must end, and one of another user, which
  // it must leave alone.
  const Tokens elsewhere = signIn(kWaiterEmail, kWaiterPassword);
  const Tokens colleague = signIn("manager@demo.example", "manager-demo-pass");
  const Json body = {{"current_password", kWaiterPassword}, {"new_password", "another-password"}};
  // Without a bearer the right current password is not enough. The call must change nothing, as
  // the next one sends the same body.
  EXPECT_EQ(api.post("/auth/change-password", body).status, 401);
  const WireAnswer changed = api.post("/auth/change-password", body, tokens.access);
  ASSERT_EQ(changed.status, 200) << changed.raw.toStdString();
  EXPECT_EQ(changed.body["user"]["id"], "u-waiter");
  EXPECT_EQ(api.post("/auth/login", loginBody(kWaiterEmail, "another-password")).status, 200);

  EXPECT_EQ(api.get("/me", tokens.access).status, 200) << "the sign-in that changed it stays";
  EXPECT_EQ(api.get("/me", elsewhere.access).errorCode(), "invalid_session");
  EXPECT_EQ(api.post("/auth/refresh", Json{{"refresh_token", elsewhere.refresh.toStdString()}})
                .errorCode(),
            "invalid_session");
  EXPECT_EQ(api.get("/me", colleague.access).status, 200);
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
  // The new access token is shown to work first, so its refusal further down must come from the
  // reuse of the old refresh token.
  EXPECT_EQ(api.get("/me", nextAccess).status, 200);

  EXPECT_EQ(api.post("/auth/refresh", Json{{"refresh_token", "made-up"}}).status, 401);

  // The old token again: someone holds a copy, so the whole chain ends, the newer tokens too.
  const WireAnswer reused =
      api.post("/auth/refresh", Json{{"refresh_token", tokens.refresh.toStdString()}});
  EXPECT_EQ(reused.status, 401);
  EXPECT_EQ(reused.errorCode(), "invalid_session");
  EXPECT_EQ(api.post("/auth/refresh", Json{{"refresh_token", nextRefresh}}).errorCode(),
            "invalid_session");
  // The reuse reaches back and forth: the newest access token dies, and so does the one from the
  // original sign-in.
  EXPECT_EQ(api.get("/me", nextAccess).errorCode(), "invalid_session");
  EXPECT_EQ(api.get("/me", tokens.access).errorCode(), "invalid_session");
  // Another sign-in of the same user is not touched.
  EXPECT_EQ(api.get("/me", signIn(kWaiterEmail, kWaiterPassword).access).status, 200);
}

TEST_F(AuthModuleTest, RenewalsTicketsAndEndedSignInsLeaveNoGrowingTables) {
  // Both lifetimes are set before the sign-in, so that the tokens and tickets issued below expire
  // within the test.
  server.setAccessTokenLifetime(std::chrono::milliseconds(150));
  server.realtime().setTicketLifetime(std::chrono::milliseconds(1));
  Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  // Kept to be tried again after a hundred rotations have pushed it out of memory.
  const QByteArray first = tokens.refresh;
  // Each round retires one token pair and leaves one unused ticket behind. Without clean-up the
  // tables would grow by a hundred rounds, which the bounds below would notice.
  for (int i = 0; i < 100; ++i) {
    const WireAnswer renewed =
        api.post("/auth/refresh", Json{{"refresh_token", tokens.refresh.toStdString()}});
    ASSERT_EQ(renewed.status, 200) << i << renewed.raw.toStdString();
    const Json &session = renewed.body["session"];
    tokens = {QByteArray::fromStdString(session["access_token"].get<std::string>()),
              QByteArray::fromStdString(session["refresh_token"].get<std::string>())};
    ASSERT_EQ(api.post("/realtime/ticket", std::nullopt, tokens.access).status, 200) << i;
  }
  QThread::msleep(200);  // every access token has expired
  // Called directly, so that the test does not depend on when the server would sweep by itself.
  server.auth().sweepSessions();
  // The session, its live pair and the rotated tokens kept to catch a copy's reuse.
  EXPECT_LE(server.sessions().heldCount(), 3 + SessionRegistry::kRotatedKept);
  // Unused tickets are dropped along the way, so a hundred requests must leave fewer than the
  // number that sets off a sweep.
  EXPECT_LT(server.realtime().pendingTickets(), RealtimeHub::kTicketSweep);
  // Rotated beyond memory: refused, but no longer known as a copy.
  EXPECT_EQ(api.post("/auth/refresh", Json{{"refresh_token", first.toStdString()}}).errorCode(),
            "unauthorized");

  EXPECT_EQ(api.post("/auth/logout", Json{{"refresh_token", tokens.refresh.toStdString()}}).status,
            204);
  server.auth().sweepSessions();
  // After the logout not even the rotated tokens are kept: the registry must be empty.
  EXPECT_EQ(server.sessions().heldCount(), 0);
}

TEST_F(AuthModuleTest, LogoutEndsTheSessionOfItsRefreshToken) {
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  // The refresh token in the body is what identifies the session; no bearer is sent.
  EXPECT_EQ(api.post("/auth/logout", Json{{"refresh_token", tokens.refresh.toStdString()}}).status,
            204);
  EXPECT_EQ(
      api.post("/auth/refresh", Json{{"refresh_token", tokens.refresh.toStdString()}}).errorCode(),
      "invalid_session");
  const WireAnswer me = api.get("/me", tokens.access);
  // The access token has not reached the end of its lifetime, yet it falls with its session, and
  // the code says ended instead of expired.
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
  // An unknown path without a token answers like a known one: the bearer is checked before the
  // route, so a stranger cannot learn which paths exist. Only a signed-in caller gets not_found.
  EXPECT_EQ(api.get("/nothing/here").errorCode(), "unauthorized");
  EXPECT_EQ(api.get("/nothing/here", tokens.access).errorCode(), "not_found");

  // Ends the access tokens alone. The answer then changes from unauthorized, used for a missing or
  // unknown token, to invalid_session.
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
  // Waits past the 300 milliseconds of the token. An expired token answers unauthorized, unlike a
  // revoked one.
  QThread::msleep(400);
  const WireAnswer expired = api.get("/me", tokens.access);
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.errorCode(), "unauthorized");
}

TEST_F(AuthModuleTest, TwoFactorCodesAreTakenOnceAndGuessingKillsTheStep) {
  qint64 now = 1'700'000'000;
  // The clock captures the variable by reference, so changing it below moves the server's time
  // without any waiting.
  server.auth().setUnixClock([&] { return now; });
  const QByteArray secret = *totp::decodeBase32(QStringLiteral("JBFHX9CSUMMI2IFV"));
  const std::string code = totp::code(secret, now).toStdString();
  // Runs the password step anew and returns its token. If the answer holds none, the result is
  // empty and the following check fails instead of the lookup.
  const auto stepToken = [&] {
    const WireAnswer login =
        api.post("/auth/login", loginBody("secure@demo.example", "secure-demo-pass"));
    return QByteArray::fromStdString(login.body.value("totp_token", std::string()));
  };
  const auto tryCode = [&](const QByteArray &token, const std::string &candidate) {
    return api.post("/auth/totp", Json{{"code", candidate}}, token);
  };

  // The fixed instant lies 20 seconds into its 30-second step. Taking this code marks the step as
  // used, and from then on only later steps count.
  ASSERT_EQ(tryCode(stepToken(), code).status, 200);
  // The same code a second time, even within its 30 seconds, is refused.
  const QByteArray second = stepToken();
  EXPECT_EQ(tryCode(second, code).errorCode(), "invalid_totp_code");
  // So is the code of the step before; the next step's code still works.
  EXPECT_EQ(tryCode(second, totp::code(secret, now - 30).toStdString()).errorCode(),
            "invalid_totp_code");
  // The two refusals before have not spent the token. This success marks the step after the
  // current one as used.
  EXPECT_EQ(tryCode(second, totp::code(secret, now + 30).toStdString()).status, 200);

  // Five wrong codes and the step token is dead, the right code too late.
  now += 60;
  const std::string fresh = totp::code(secret, now).toStdString();
  const QByteArray guessed = stepToken();
  // Each allowed guess still answers 422, the last one included; the call after them is the first
  // to meet a dead token. The guess switches to 111111 should 000000 happen to be the right code.
  for (int i = 0; i < AuthModule::kMaxTotpFailures; ++i)
    EXPECT_EQ(tryCode(guessed, fresh == "000000" ? "111111" : "000000").status, 422) << i;
  const WireAnswer late = tryCode(guessed, fresh);
  EXPECT_EQ(late.status, 401);
  EXPECT_EQ(late.errorCode(), "unauthorized");
  // Nor can a fresh sign-in start the count again: the account is held back.
  EXPECT_EQ(tryCode(stepToken(), fresh).errorCode(), "rate_limited");
}

// A server of tight bounds, called from any loopback address.
class AuthThrottleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DevServerOptions options = DevServerOptions::forTests();
    // Three wrong guesses per account and six per address, each within 600 seconds. The address
    // bound is the looser one, so the tests can reach the account's bound without touching it.
    options.signInThrottle = {3, std::chrono::seconds(600)};
    options.addressThrottle = {6, std::chrono::seconds(600)};
    server = std::make_unique<DevServer>(options);
    // Starting returns the port, and 0 means that the server is not listening.
    ASSERT_NE(server->start(), 0);
    // Codes are checked against the fixed time below, so a step cannot change in the middle of a
    // test.
    server->auth().setUnixClock([this] { return now; });
  }

  // Opens a connection of its own for each request, bound to 127.0.0.x with from as the last
  // number, so the server sees different callers. If no answer comes, the result is a default one,
  // whose status fails the caller's check.
  RawAnswer call(const QByteArray &method, const QByteArray &path, const Json &body,
                 const QByteArray &bearer = {}, int from = 1) {
    RawConnection connection(server->port(), QHostAddress(QStringLiteral("127.0.0.%1").arg(from)));
    const QByteArray headers =
        bearer.isEmpty() ? QByteArray() : "Authorization: Bearer " + bearer + "\r\n";
    connection.send(
        RawConnection::request(method, path, QByteArray::fromStdString(body.dump()), headers));
    return connection.next().value_or(RawAnswer());
  }
  RawAnswer login(const std::string &email, const std::string &password, int from = 1) {
    return call("POST", "/v1/auth/login",
                {{"tenant", "demo"}, {"email", email}, {"password", password}}, {}, from);
  }
  // A key that is not there gives an empty token instead of an exception.
  static QByteArray field(const RawAnswer &answer, const char *key) {
    return QByteArray::fromStdString(answer.json.value(key, std::string()));
  }
  // The wait of a refusal, checked against its header; 0 when the answer is no throttle's.
  static int waitOf(const RawAnswer &answer) {
    // The 0 lets a caller check everything at once: waitOf(...) > 0 means the right status, the
    // right code and a real wait.
    if (answer.status != 429 || answer.errorCode() != "rate_limited") return 0;
    // The seconds must be a whole number in the body, and the Retry-After header must say the
    // same.
    const Json wait = answer.json["error"]["details"]["retry_after_seconds"];
    if (!wait.is_number_integer()) return 0;
    EXPECT_EQ(answer.header("retry-after"), QByteArray::number(wait.get<int>()));
    return wait.get<int>();
  }
  std::string code(qint64 at) const { return totp::code(secret, at).toStdString(); }
  // Differs from the current code in any case, as the second value steps in when the first one is
  // right.
  std::string wrongCode() const { return code(now) == "000000" ? "111111" : "000000"; }

  std::unique_ptr<DevServer> server;
  qint64 now = 1'700'000'000;
  const QByteArray secret = *totp::decodeBase32(QStringLiteral("JBFHX9CSUMMI2IFV"));
};

TEST_F(AuthThrottleTest, WrongPasswordsCountPerAccountFromEveryAddressAndInEverySpelling) {
  // Right passwords never count, however many.
  for (int i = 0; i < 6; ++i) ASSERT_EQ(login(kWaiterEmail, kWaiterPassword).status, 200) << i;
  // Three addresses, three spellings of one account: one count.
  EXPECT_EQ(login(kWaiterEmail, "wrong-password", 1).status, 401);
  EXPECT_EQ(login("Waiter@Demo.example", "wrong-password", 2).status, 401);
  EXPECT_EQ(login("WAITER@DEMO.EXAMPLE", "wrong-password", 3).status, 401);
  // The password is right and the address is new, so the refusal can only come from the account's
  // count. The wait cannot be longer than the window of 600 seconds.
  const RawAnswer refused = login(kWaiterEmail, kWaiterPassword, 4);
  const int wait = waitOf(refused);
  EXPECT_GT(wait, 0) << refused.body.toStdString();
  EXPECT_LE(wait, 600);
  // Another account from the same addresses is not held back.
  EXPECT_EQ(login("manager@demo.example", "manager-demo-pass", 1).status, 200);

  // A long s (U+017F) folds to "s": the same account, signed in and counted alike.
  const std::string longS =
      "\xC5\xBF"
      "ecure@demo.example";
  // The server must fold the spelling the same way when it looks up the account and when it
  // counts. Otherwise each spelling would bring three guesses more.
  const RawAnswer spelled = login(longS, "secure-demo-pass", 5);
  ASSERT_EQ(spelled.status, 200) << spelled.body.toStdString();
  EXPECT_EQ(spelled.json["user"]["id"], "u-secure");
  // Spellings alternate and each guess comes from a new address, so the refusal below proves a
  // single count for the account.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(login(i % 2 ? longS : "secure@demo.example", "guess", 6 + i).status, 401) << i;
  EXPECT_GT(waitOf(login("secure@demo.example", "secure-demo-pass", 9)), 0);
}

TEST_F(AuthThrottleTest, OneAddressGuessingAtManyAccountsIsHeldBack) {
  // Unknown accounts are counted like known ones, so probing for them is slowed too.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(login("nobody" + std::to_string(i) + "@demo.example", "guess", 7).status, 401) << i;
  // Each account was guessed at once, far from its own bound; the six guesses together have used
  // up that of the address. The same sign-in from address 8 passes, so the account itself is not
  // held.
  EXPECT_GT(waitOf(login("manager@demo.example", "manager-demo-pass", 7)), 0);
  EXPECT_EQ(login("manager@demo.example", "manager-demo-pass", 8).status, 200);
}

TEST_F(AuthThrottleTest, WrongCodesCountPerAccountAcrossFreshStepTokens) {
  // Signs in with the right password from the given address and returns the token for the code
  // step.
  const auto stepToken = [&](int from) {
    return field(login("secure@demo.example", "secure-demo-pass", from), "totp_token");
  };
  const auto tryCode = [&](const QByteArray &token, const std::string &candidate, int from) {
    return call("POST", "/v1/auth/totp", {{"code", candidate}}, token, from);
  };
  // Each sign-in hands out a fresh step token; the guesses on all of them add up.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tryCode(stepToken(i + 1), wrongCode(), i + 1).status, 422);
  // The password step still works after three wrong codes, since wrong codes hold back the code
  // step. Each token has seen one guess and each address one, so the refusal below comes from the
  // account's count.
  const QByteArray token = stepToken(4);
  const RawAnswer refused = tryCode(token, code(now), 4);
  EXPECT_GT(waitOf(refused), 0) << refused.body.toStdString();
  // The refusal took nothing: under looser bounds the same code still works.
  server->auth().setThrottleLimits({});
  // Same token and same code as in the refused call: being held back must spend neither of them.
  EXPECT_EQ(tryCode(token, code(now), 4).status, 200);
}

TEST_F(AuthThrottleTest, WrongCurrentPasswordsBehindATokenCountAsSignInGuesses) {
  const RawAnswer signedIn = login("manager@demo.example", "manager-demo-pass");
  ASSERT_EQ(signedIn.status, 200);
  const QByteArray bearer =
      QByteArray::fromStdString(signedIn.json["session"]["access_token"].get<std::string>());
  // One body serves the three endpoints below, as it holds the fields each of them asks for. The
  // wrong password has to be reported first, although the code is made up too.
  const Json wrong = {{"current_password", "not-the-password"},
                      {"new_password", "a-new-long-password"},
                      {"code", "000000"}};
  struct Step {
    QByteArray method;
    QByteArray path;
  } steps[] = {
      {"POST", "/v1/auth/change-password"}, {"POST", "/v1/me/totp/setup"}, {"DELETE", "/v1/me"}};
  // One wrong password at each endpoint makes three, which is the account's bound. Counted apart,
  // they would give someone with a stolen token extra guesses.
  for (const Step &step : steps) {
    const RawAnswer answer = call(step.method, step.path, wrong, bearer, 2);
    EXPECT_EQ(answer.errorCode(), "invalid_current_password") << step.path.toStdString();
  }
  Json right = wrong;
  right["current_password"] = "manager-demo-pass";
  // Even the right password is now refused, both behind the token and at the plain sign-in, each
  // from an address not used for guessing.
  EXPECT_GT(waitOf(call("POST", "/v1/me/totp/setup", right, bearer, 3)), 0);
  EXPECT_GT(waitOf(login("manager@demo.example", "manager-demo-pass", 4)), 0);
}

TEST_F(AuthModuleTest, UnknownAccountsCostTheSameHashingAsKnownOnes) {
  // Counts the hash derivations a refused sign-in costs. A count gives the same result on each
  // run, which measured time would not.
  const auto derivationsFor = [&](const Json &body) {
    const qint64 before = PasswordHash::derivationCount();
    EXPECT_EQ(api.post("/auth/login", body).status, 401) << body.dump();
    return PasswordHash::derivationCount() - before;
  };
  const qint64 known = derivationsFor(loginBody(kWaiterEmail, "wrong-password"));
  // Without this check the comparisons below would also hold if the counter never moved and all
  // were 0.
  EXPECT_GE(known, 1);
  EXPECT_EQ(derivationsFor(loginBody("nobody@demo.example", "wrong-password")), known);
  // An unknown company has to cost as much as an unknown email, or a quicker answer would tell
  // which companies exist.
  EXPECT_EQ(derivationsFor({{"tenant", "nowhere"}, {"email", kWaiterEmail}, {"password", "x"}}),
            known);
}

TEST_F(AuthModuleTest, DisabledAndDeletedAccountsSignInNoMore) {
  const Tokens waiter = signIn(kWaiterEmail, kWaiterPassword);
  // Disabling goes by email and the deletion below by user id; both are called on the server
  // object, not through the API.
  ASSERT_TRUE(server.auth().disableAccount(QString::fromStdString(kWaiterEmail)));
  // The tokens end at once instead of at their expiry, and the right password answers like a wrong
  // one.
  EXPECT_EQ(api.get("/me", waiter.access).errorCode(), "invalid_session");
  EXPECT_EQ(
      api.post("/auth/refresh", Json{{"refresh_token", waiter.refresh.toStdString()}}).errorCode(),
      "invalid_session");
  EXPECT_EQ(api.post("/auth/login", loginBody(kWaiterEmail, kWaiterPassword)).errorCode(),
            "invalid_credentials");

  const Tokens manager = signIn("manager@demo.example", "manager-demo-pass");
  ASSERT_TRUE(server.auth().deleteAccount(QStringLiteral("u-manager")));
  EXPECT_EQ(api.get("/me", manager.access).errorCode(), "invalid_session");
  EXPECT_EQ(api.post("/auth/login", loginBody("manager@demo.example", "manager-demo-pass")).status,
            401);
  // A second deletion finds no account and reports false.
  EXPECT_FALSE(server.auth().deleteAccount(QStringLiteral("u-manager")));
}

}  // namespace
