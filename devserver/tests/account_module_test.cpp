/*
 * Drives the account endpoints of a development server over HTTP: turning two-factor sign-in on
 * and off, deleting one's own account, and scheduling or cancelling the deletion of a company. A
 * test signs in demo accounts, sends an access token as bearer through small helpers, compares
 * statuses and error codes, and reads /me to see what really changed. Two-factor codes are
 * computed here from the secret and the real clock. An accepted code is spent, so the order of
 * calls within a test matters.
 */
#include "dev_server_fixture.h"
#include "totp.h"

#include <QDateTime>
#include <QUrl>
#include <QUrlQuery>

namespace {

class AccountModuleTest : public DevServerFixture {
 protected:
  // Drops the status, so a refused request shows up in the caller as a field that is not what it
  // expects.
  Json me(const QByteArray &bearer) { return api.get(QStringLiteral("/me"), bearer).body; }
  WireAnswer del(const QString &path, const Json &body, const QByteArray &bearer) {
    return api.send("DELETE", path, body, bearer);
  }
  // The offset shifts the instant the code is made for: with 30-second steps, 30 gives the code of
  // the next step and -300 one that is ten steps old.
  static std::string codeOf(const QByteArray &secret, qint64 offsetSeconds = 0) {
    return totp::code(secret, QDateTime::currentSecsSinceEpoch() + offsetSeconds).toStdString();
  }
};

TEST_F(AccountModuleTest, SetUpHandsOutASecretThatItsCodeTurnsOnAndSignInThenAsksForACode) {
  const Tokens manager = signIn("manager@demo.example", "manager-demo-pass");
  EXPECT_EQ(me(manager.access)["totp_enabled"], false);

  EXPECT_EQ(
      api.post("/me/totp/setup", Json{{"current_password", "wrong"}}, manager.access).errorCode(),
      "invalid_current_password");
  const WireAnswer setup =
      api.post("/me/totp/setup", Json{{"current_password", "manager-demo-pass"}}, manager.access);
  // The lines below read fields of the body, so the test stops here on a refusal and prints the
  // raw answer.
  ASSERT_EQ(setup.status, 200) << setup.raw.toStdString();
  const QString secretText = QString::fromStdString(setup.body["secret"]);
  // In an otpauth link the host names the kind of code. The secret inside must equal the one in
  // the body, so that scanning the link and typing the text give an app the same key.
  const QUrl link(QString::fromStdString(setup.body["otpauth_url"]));
  EXPECT_EQ(link.scheme(), "otpauth");
  EXPECT_EQ(link.host(), "totp");
  EXPECT_EQ(QUrlQuery(link).queryItemValue(QStringLiteral("secret")), secretText);
  // Decoding yields an empty optional for text that is not Base32; the assertion below guards each
  // later *secret.
  const std::optional<QByteArray> secret = totp::decodeBase32(secretText);
  ASSERT_TRUE(secret);
  EXPECT_EQ(secret->size(), AccountModule::kSecretBytes);

  // Nothing is on until a code proves the app holds the secret.
  EXPECT_EQ(me(manager.access)["totp_enabled"], false);
  // Made for 300 seconds ago, this code belongs to the right secret but to a step too old to be
  // accepted.
  EXPECT_EQ(api.post("/me/totp/enable", Json{{"code", codeOf(*secret, -300)}}, manager.access)
                .errorCode(),
            "invalid_totp_code");
  // The blanks around the code must not matter. Accepting it also spends the code of this step,
  // which the disable calls below build on.
  ASSERT_EQ(api.post("/me/totp/enable", Json{{"code", " " + codeOf(*secret) + " "}}, manager.access)
                .status,
            200);
  EXPECT_EQ(me(manager.access)["totp_enabled"], true);
  const WireAnswer login =
      api.post("/auth/login", loginBody("manager@demo.example", "manager-demo-pass"));
  EXPECT_EQ(login.body["status"], "totp_required");

  // Turning it off needs the password and a code not used before.
  const Json wrongPassword = {{"current_password", "nope"}, {"code", codeOf(*secret, 30)}};
  // The code sent along is a fresh one, so the password alone causes the refusal. The same step's
  // code is accepted further down, so this attempt must not spend it.
  EXPECT_EQ(api.post("/me/totp/disable", wrongPassword, manager.access).errorCode(),
            "invalid_current_password");
  // The password is right here, but enabling has already taken the code of the current step.
  const Json usedCode = {{"current_password", "manager-demo-pass"}, {"code", codeOf(*secret)}};
  EXPECT_EQ(api.post("/me/totp/disable", usedCode, manager.access).errorCode(),
            "invalid_totp_code");
  // The code of the next step is accepted ahead of time and is newer than the spent one, which
  // saves the test a wait of 30 seconds.
  const Json fresh = {{"current_password", "manager-demo-pass"}, {"code", codeOf(*secret, 30)}};
  ASSERT_EQ(api.post("/me/totp/disable", fresh, manager.access).status, 200);
  EXPECT_EQ(me(manager.access)["totp_enabled"], false);
  EXPECT_TRUE(api.post("/auth/login", loginBody("manager@demo.example", "manager-demo-pass"))
                  .body.contains("session"));
}

TEST_F(AccountModuleTest, TwoFactorStepsOutOfOrderOrOutOfRoleAreRefusedWithTheirCodes) {
  const Tokens waiter = signIn(kWaiterEmail, kWaiterPassword);
  const Tokens owner = signIn("owner@demo.example", "owner-demo-pass");
  // For this account the password earns no session, just a step token, which serves as the bearer
  // of /auth/totp.
  const QByteArray secure = QByteArray::fromStdString(
      api.post("/auth/login", loginBody("secure@demo.example", "secure-demo-pass"))
          .body["totp_token"]);
  const QByteArray demoSecret = *totp::decodeBase32(QStringLiteral("JBFHX9CSUMMI2IFV"));
  const WireAnswer verified = api.post("/auth/totp", Json{{"code", codeOf(demoSecret)}}, secure);
  const QByteArray secureAccess =
      QByteArray::fromStdString(verified.body["session"]["access_token"]);
  // Confirms that both sign-in steps worked before the table below relies on this token.
  EXPECT_EQ(me(secureAccess)["totp_enabled"], true);

  // Each row is one request and the refusal it must get; the bearer points at a token above. The
  // made-up code 123456 will do because the account's state is checked before the code. The last
  // row sends a number as the owner, who has no set-up, and gets 400 instead of 409, so types are
  // checked before state.
  const struct {
    const char *what;
    const char *path;
    Json body;
    const QByteArray *bearer;
    int status;
    const char *code;
  } cases[] = {
      {"a waiter sets nothing up",
       "/me/totp/setup",
       {{"current_password", kWaiterPassword}},
       &waiter.access,
       403,
       "totp_not_allowed"},
      {"enabling needs a set-up",
       "/me/totp/enable",
       {{"code", "123456"}},
       &owner.access,
       409,
       "totp_not_set_up"},
      {"nothing to turn off",
       "/me/totp/disable",
       {{"current_password", "owner-demo-pass"}, {"code", "123456"}},
       &owner.access,
       409,
       "totp_not_set_up"},
      {"already on",
       "/me/totp/setup",
       {{"current_password", "secure-demo-pass"}},
       &secureAccess,
       409,
       "totp_already_enabled"},
      {"already on, enable",
       "/me/totp/enable",
       {{"code", "123456"}},
       &secureAccess,
       409,
       "totp_already_enabled"},
      {"a code is a text",
       "/me/totp/enable",
       {{"code", 123456}},
       &owner.access,
       400,
       "invalid_type"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const WireAnswer answer = api.post(QString::fromLatin1(c.path), c.body, *c.bearer);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.errorCode(), c.code);
  }
}

TEST_F(AccountModuleTest, DeletingTheAccountEndsItsSignInsAndTheOwnerIsSentToTheCompany) {
  const Tokens waiter = signIn(kWaiterEmail, kWaiterPassword);
  // These first two refusals must leave the account intact, or the real deletion below could not
  // answer 204.
  EXPECT_EQ(del("/me", {{"current_password", "wrong"}}, waiter.access).errorCode(),
            "invalid_current_password");
  EXPECT_EQ(del("/me", Json::object(), waiter.access).errorCode(), "missing_fields");
  EXPECT_EQ(del("/me", {{"current_password", kWaiterPassword}}, waiter.access).status, 204);
  // The deletion closes three ways back in: the access token, the refresh token and the password.
  // The last answers just like a wrong password.
  EXPECT_EQ(api.get("/me", waiter.access).status, 401);
  EXPECT_EQ(
      api.post("/auth/refresh", Json{{"refresh_token", waiter.refresh.toStdString()}}).errorCode(),
      "invalid_session");
  EXPECT_EQ(api.post("/auth/login", loginBody(kWaiterEmail, kWaiterPassword)).errorCode(),
            "invalid_credentials");

  const Tokens owner = signIn("owner@demo.example", "owner-demo-pass");
  // The password is right, so the refusal comes from the role: an owner can leave only by deleting
  // the company. The token still working afterwards shows that nothing was removed.
  const WireAnswer refused = del("/me", {{"current_password", "owner-demo-pass"}}, owner.access);
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.errorCode(), "owner_must_delete_company");
  EXPECT_EQ(api.get("/me", owner.access).status, 200);

  // With two-factor on, the code is part of the proof.
  const QByteArray step = QByteArray::fromStdString(
      api.post("/auth/login", loginBody("secure@demo.example", "secure-demo-pass"))
          .body["totp_token"]);
  const QByteArray demoSecret = *totp::decodeBase32(QStringLiteral("JBFHX9CSUMMI2IFV"));
  const QByteArray secure =
      QByteArray::fromStdString(api.post("/auth/totp", Json{{"code", codeOf(demoSecret)}}, step)
                                    .body["session"]["access_token"]);
  // A code left out is reported as a wrong code, not as a missing field.
  EXPECT_EQ(del("/me", {{"current_password", "secure-demo-pass"}}, secure).errorCode(),
            "invalid_totp_code");
  // Signing in has spent the code of the current step, so the next step's code is sent.
  EXPECT_EQ(del("/me", {{"current_password", "secure-demo-pass"}, {"code", codeOf(demoSecret, 30)}},
                secure)
                .status,
            204);
}

TEST_F(AccountModuleTest, TheOwnerSchedulesTheCompanysDeletionThirtyDaysAheadAndCancelsIt) {
  const Tokens owner = signIn("owner@demo.example", "owner-demo-pass");
  const Tokens manager = signIn("manager@demo.example", "manager-demo-pass");
  const Json body = {{"current_password", "owner-demo-pass"}, {"confirm_slug", "demo"}};
  // The manager's own password and the slug are both right, which leaves the role as the reason
  // for the refusal.
  EXPECT_EQ(
      del("/me/company", {{"current_password", "manager-demo-pass"}, {"confirm_slug", "demo"}},
          manager.access)
          .errorCode(),
      "forbidden");
  // A mere beginning of the slug is not enough; it has to match in full.
  EXPECT_EQ(del("/me/company", {{"current_password", "owner-demo-pass"}, {"confirm_slug", "dem"}},
                owner.access)
                .errorCode(),
            "slug_mismatch");
  EXPECT_EQ(del("/me/company", {{"current_password", "x"}, {"confirm_slug", "demo"}}, owner.access)
                .errorCode(),
            "invalid_current_password");
  EXPECT_EQ(api.post("/me/company/restore", std::nullopt, owner.access).errorCode(),
            "no_deletion_pending");

  // The server reads its clock between this reading and the one after the answer, so the due date
  // must lie between the two, each moved 30 days ahead.
  const QDateTime before = QDateTime::currentDateTimeUtc();
  const WireAnswer scheduled = del("/me/company", body, owner.access);
  ASSERT_EQ(scheduled.status, 200) << scheduled.raw.toStdString();
  const QDateTime due =
      QDateTime::fromString(QString::fromStdString(scheduled.body["deletion_due_at"]), Qt::ISODate);
  EXPECT_GE(due, before.addDays(30));
  EXPECT_LE(due, QDateTime::currentDateTimeUtc().addDays(30));
  // Everyone of the company reads the date; the owner keeps working meanwhile.
  EXPECT_EQ(me(manager.access)["tenant"]["deletion_due_at"], scheduled.body["deletion_due_at"]);
  // A second request is refused while one is pending, even with a valid body.
  EXPECT_EQ(del("/me/company", body, owner.access).errorCode(), "deletion_pending");
  EXPECT_EQ(api.post("/me/company/restore", std::nullopt, manager.access).errorCode(), "forbidden");

  EXPECT_EQ(api.post("/me/company/restore", std::nullopt, owner.access).status, 200);
  // After the restore the field is still there but null, and a second restore finds nothing to
  // cancel.
  EXPECT_TRUE(me(owner.access)["tenant"]["deletion_due_at"].is_null());
  EXPECT_EQ(api.post("/me/company/restore", std::nullopt, owner.access).errorCode(),
            "no_deletion_pending");
}

}  // namespace
