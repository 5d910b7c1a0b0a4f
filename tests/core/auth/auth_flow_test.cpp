/*
 * Runs the whole sign-in life cycle through an AuthNotifier whose ApiClient talks to a DevServer
 * owned by the fixture. A test calls an operation, then compares the returned error, the
 * notifier's state, the stored tokens and the server's request log. The client options are taken
 * from the server, so it is started before the client is built, and both overrides are placed
 * before the AuthNotifier is first read. In the signed-out state the first value is the remembered
 * tenant and the second is the notice to show.
 */
#include "core/api/api_test_support.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/auth_repository.h"
#include "core/auth/current_user_notifier.h"
#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "models/print_to.h"
#include "printers.h"
#include "run_task.h"
#include "totp.h"

#include <QDateTime>

#include <gmock/gmock.h>

using testing_support::runTask;

namespace {

const QString kWaiter = QStringLiteral("waiter@demo.example");
const QString kWaiterPassword = QStringLiteral("waiter-demo-pass");

class AuthFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server.start(), 0) << server.errorString().toStdString();
    tokens = &scope.override<TokenStore>(api_testing::isolatedTokenStore());
    api = &scope.override<ApiClient>(
        std::make_unique<ApiClient>(*tokens, api_testing::optionsFor(server)));
  }

  // The notifier after its start-up restore.
  AuthNotifier &auth() {
    // Waiting for the restore here keeps its outcome from landing in the middle of a later step. A
    // test that wants to see AuthRestoring has to read the scope directly instead.
    AuthNotifier &notifier = scope.read<AuthNotifier>();
    runTask(notifier.restored());
    return notifier;
  }
  std::vector<RequestLog::Entry> sent(const char *method, const char *path) {
    return server.requestLog().matching(method, QString::fromLatin1(path));
  }
  // Throws on the wrong state, because a gtest ASSERT cannot leave a function that returns a
  // value, and the message names the state found. The reference points into the notifier's current
  // value, so copy what must outlive the next operation.
  template <class State>
  const State &stateAs() {
    const auto *state = std::get_if<State>(&scope.read<AuthNotifier>().value());
    if (!state)
      throw std::runtime_error(toString(scope.read<AuthNotifier>().value()).toStdString());
    return *state;
  }
  // Clears the request log at the end, so the counts in a test cover only what follows the
  // sign-in. A failed ASSERT leaves this helper but not the test that called it.
  void signInWaiter() {
    ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), kWaiter, kWaiterPassword)),
              std::nullopt);
    ASSERT_TRUE(std::holds_alternative<AuthSignedIn>(auth().value()));
    server.requestLog().clear();
  }

  // Declared before the scope and therefore destroyed after it, so the server outlives the client
  // that talks to it. The two raw pointers below refer to objects held by the scope.
  DevServer server{DevServerOptions::forTests()};
  StateScope scope;
  TokenStore *tokens = nullptr;
  ApiClient *api = nullptr;
};

// The restoring state is seen before the task has been waited for. With nothing stored it ends
// signed out, with neither a tenant to remember nor a notice.
TEST_F(AuthFlowTest, RestoreWithoutStoredTokenSendsNothing) {
  AuthNotifier &notifier = scope.read<AuthNotifier>();
  EXPECT_TRUE(std::holds_alternative<AuthRestoring>(notifier.value()));
  runTask(notifier.restored());
  EXPECT_EQ(notifier.value(), AuthState(AuthSignedOut({std::nullopt, std::nullopt})));
  EXPECT_TRUE(server.requestLog().entries().empty());
}

TEST_F(AuthFlowTest, TenantIsSentAndRememberedTrimmedAndLowerCased) {
  const auto error = runTask(auth().login(
      QStringLiteral(" ACME "), QStringLiteral(" Waiter@Demo.example "), kWaiterPassword));
  ASSERT_TRUE(error);  // there is no company "acme"
  const auto logins = sent("POST", "/auth/login");
  ASSERT_EQ(logins.size(), 1u);
  // " ACME " goes out as "acme", while the e-mail loses only its outer spaces and keeps its
  // capitals.
  EXPECT_EQ(logins[0].body["tenant"], "acme");
  EXPECT_EQ(logins[0].body["email"], "Waiter@Demo.example");
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(auth().value()));

  ASSERT_EQ(runTask(auth().login(QStringLiteral(" DEMO "), kWaiter, kWaiterPassword)),
            std::nullopt);
  EXPECT_EQ(stateAs<AuthSignedIn>().user().id(), "u-waiter");
  EXPECT_EQ(runTask(tokens->readTenantSlug()), QStringLiteral("demo"));
  EXPECT_TRUE(runTask(tokens->readRefreshToken()));
  // Signing in also starts the realtime client and fills the current user; both follow the auth
  // state without a call of their own here.
  EXPECT_TRUE(scope.read<RealtimeClient>().active());
  EXPECT_EQ(scope.read<CurrentUserNotifier>().value()->id(), "u-waiter");
}

TEST_F(AuthFlowTest, EmptyFieldsFailWithoutRequest) {
  // Two spaces count as an empty tenant once trimmed. The 400 and its code are then made by the
  // client itself, since no login request reaches the server.
  const auto error = runTask(auth().login(QStringLiteral("  "), kWaiter, kWaiterPassword));
  ASSERT_TRUE(error);
  ASSERT_TRUE(error->is<ApiError>());
  EXPECT_EQ(error->as<ApiError>()->code, "missing_fields");
  EXPECT_EQ(error->as<ApiError>()->status, 400);
  EXPECT_TRUE(sent("POST", "/auth/login").empty());
}

TEST_F(AuthFlowTest, TwoFactorReachesItsStateAndFinishes) {
  AuthNotifier &notifier = auth();
  ASSERT_EQ(runTask(notifier.login(QStringLiteral("demo"), QStringLiteral("secure@demo.example"),
                                   QStringLiteral("secure-demo-pass"))),
            std::nullopt);
  // Copied out of the state, because the later steps replace the state and the token is still
  // needed to check the headers.
  const QString totpToken = stateAs<AuthTotpRequired>().totpToken();
  // A correct password alone gives neither a current user nor a realtime connection; both wait for
  // the second factor.
  EXPECT_EQ(scope.read<CurrentUserNotifier>().value(), std::nullopt);
  EXPECT_FALSE(scope.read<RealtimeClient>().active());
  EXPECT_FALSE(toString(notifier.value()).contains(totpToken));

  // A wrong code leaves the state and its token as they were, so the user can try again without
  // entering the password a second time.
  const auto wrong = runTask(notifier.verifyTotp(QStringLiteral("000000")));
  ASSERT_TRUE(wrong);
  EXPECT_EQ(stateAs<AuthTotpRequired>().totpToken(), totpToken);

  // The code depends on the time, so it is computed from the account's shared secret just before
  // it is sent.
  const QString code = totp::code(*totp::decodeBase32(QStringLiteral("JBSWY3DPEHPK3PXP")),
                                  QDateTime::currentSecsSinceEpoch());
  ASSERT_EQ(runTask(notifier.verifyTotp(code)), std::nullopt);
  EXPECT_EQ(stateAs<AuthSignedIn>().user().email(), "secure@demo.example");
  const auto attempts = sent("POST", "/auth/totp");
  ASSERT_EQ(attempts.size(), 2u);
  // The wrong and the right attempt both carry the token of the pending login as their bearer
  // token.
  for (const auto &attempt : attempts)
    EXPECT_EQ(attempt.header("authorization"), "Bearer " + totpToken.toUtf8());
  EXPECT_TRUE(scope.read<RealtimeClient>().active());
}

TEST_F(AuthFlowTest, ForcedPasswordChangeReachesItsStateAndFinishes) {
  AuthNotifier &notifier = auth();
  ASSERT_EQ(runTask(notifier.login(QStringLiteral("demo"), QStringLiteral("newbie@demo.example"),
                                   QStringLiteral("newbie-demo-pass"))),
            std::nullopt);
  const auto &forced = stateAs<AuthMustChangePassword>();
  EXPECT_EQ(forced.reason(), PasswordChangeReason::firstLogin);
  const QString changeToken = forced.changeToken();
  // The printed form of a state must leave out its token, since that text can end up in logs and
  // failure messages.
  EXPECT_FALSE(toString(notifier.value()).contains(changeToken));

  // Too short, and holding the e-mail's name: refused before anything is sent.
  for (const QString &weak : {QStringLiteral("short-pw1"), QStringLiteral("my-newbie-password")}) {
    // "short-pw1" has 9 characters, one fewer than the minimum of 10. "my-newbie-password" is long
    // enough but contains "newbie", the part of the e-mail before the @.
    const auto error = runTask(notifier.changePassword(QStringLiteral("newbie-demo-pass"), weak));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->as<ApiError>()->code, "password_policy");
  }
  EXPECT_TRUE(sent("POST", "/auth/change-password").empty());

  ASSERT_EQ(runTask(notifier.changePassword(QStringLiteral("newbie-demo-pass"),
                                            QStringLiteral("a-much-better-secret"))),
            std::nullopt);
  EXPECT_EQ(stateAs<AuthSignedIn>().user().id(), "u-newbie");
  const auto changes = sent("POST", "/auth/change-password");
  ASSERT_EQ(changes.size(), 1u);
  // The change is authorized by the token from the forced-change state. Its success signs the user
  // in and stores a refresh token, with no second login.
  EXPECT_EQ(changes[0].header("authorization"), "Bearer " + changeToken.toUtf8());
  EXPECT_TRUE(runTask(tokens->readRefreshToken()));
}

TEST_F(AuthFlowTest, ExpiredPasswordAsksForTheChangeWithItsReason) {
  ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), QStringLiteral("expired@demo.example"),
                                 QStringLiteral("expired-demo-pass"))),
            std::nullopt);
  EXPECT_EQ(stateAs<AuthMustChangePassword>().reason(), PasswordChangeReason::expired);
}

TEST_F(AuthFlowTest, SignedInPasswordChangeUsesTheAccessToken) {
  signInWaiter();
  ASSERT_EQ(runTask(auth().changePassword(kWaiterPassword, QStringLiteral("another-long-secret"))),
            std::nullopt);
  const auto changes = sent("POST", "/auth/change-password");
  ASSERT_EQ(changes.size(), 1u);
  // Only the scheme is compared, because the test holds no copy of the access token, unlike the
  // change token of a forced change.
  EXPECT_TRUE(changes[0].header("authorization").startsWith("Bearer "));
  EXPECT_TRUE(std::holds_alternative<AuthSignedIn>(auth().value()));
}

TEST_F(AuthFlowTest, OperationsWithoutSignInFailAsSessionExpiredWithoutRequest) {
  AuthNotifier &notifier = auth();
  const auto totp = runTask(notifier.verifyTotp(QStringLiteral("123456")));
  // "b" would also break the password rules, yet the expected error is the expired session: the
  // missing sign-in is noticed before the new password is judged.
  const auto change = runTask(notifier.changePassword(QStringLiteral("a"), QStringLiteral("b")));
  const auto reload = runTask(notifier.refreshUser());
  for (const auto &error : {totp, change, reload}) {
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->is<SessionExpiredError>()) << *error;
  }
  EXPECT_TRUE(server.requestLog().entries().empty());
}

TEST_F(AuthFlowTest, LogoutTellsTheServerAndDropsTheTokens) {
  signInWaiter();
  // Read before the logout, which removes it from the store.
  const auto refresh = runTask(tokens->readRefreshToken());
  runTask(auth().logout());
  const auto logouts = sent("POST", "/auth/logout");
  ASSERT_EQ(logouts.size(), 1u);
  EXPECT_EQ(logouts[0].body["refresh_token"], refresh->toStdString());
  // The refresh token in the body identifies the session, so the logout request carries no
  // authorization header.
  EXPECT_TRUE(logouts[0].header("authorization").isEmpty());
  // The tenant stays remembered for the next login, and a sign-out the user asked for shows no
  // notice.
  EXPECT_EQ(auth().value(), AuthState(AuthSignedOut({QStringLiteral("demo"), std::nullopt})));
  EXPECT_EQ(runTask(tokens->readRefreshToken()), std::nullopt);
  EXPECT_FALSE(api->holdsAccessToken());
  EXPECT_FALSE(scope.read<RealtimeClient>().active());
}

TEST_F(AuthFlowTest, LogoutWithoutStoredTokenSendsNothing) {
  runTask(auth().logout());
  EXPECT_TRUE(server.requestLog().entries().empty());
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(auth().value()));
}

TEST_F(AuthFlowTest, StoredSessionIsRestoredAtStart) {
  signInWaiter();
  // A second client of the same store, as after a restart.
  StateScope next;
  TokenStore &sameStore = *tokens;
  // The client has to be replaced first, since the repository below is built on the one read from
  // this scope. Both use the fixture's token store, which is how the new scope finds the session.
  next.override<ApiClient>(std::make_unique<ApiClient>(sameStore, api_testing::optionsFor(server)));
  next.override<AuthRepository>(
      std::make_unique<AuthRepository>(next.read<ApiClient>(), sameStore));
  AuthNotifier &restored = next.read<AuthNotifier>();
  runTask(restored.restored());
  const auto *signedIn = std::get_if<AuthSignedIn>(&restored.value());
  ASSERT_TRUE(signedIn) << toString(restored.value()).toStdString();
  EXPECT_EQ(signedIn->user().id(), "u-waiter");
  // The sign-in's own requests were cleared from the log, so this one renewal belongs to the
  // restore.
  EXPECT_EQ(sent("POST", "/auth/refresh").size(), 1u);
  EXPECT_TRUE(next.read<RealtimeClient>().active());
}

TEST_F(AuthFlowTest, RefusedRenewalExpiresTheSessionWithItsNotice) {
  signInWaiter();
  // With the sessions ended on the server, the reload is refused and so is the renewal that
  // follows it. That refusal is final: the tokens go and the state carries the session_expired
  // notice.
  server.sessions().endSessionsOf(QStringLiteral("u-waiter"));
  const auto error = runTask(auth().refreshUser());
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->is<SessionExpiredError>()) << *error;
  // Waited for separately, since the error of the call and the change of state need not arrive
  // together.
  ASSERT_TRUE(testing_support::waitUntil(
      [&] { return std::holds_alternative<AuthSignedOut>(auth().value()); }));
  EXPECT_EQ(auth().value(),
            AuthState(AuthSignedOut({QStringLiteral("demo"), QStringLiteral("session_expired")})));
  EXPECT_EQ(runTask(tokens->readRefreshToken()), std::nullopt);
  EXPECT_FALSE(scope.read<RealtimeClient>().active());
}

TEST_F(AuthFlowTest, RenewalWithoutAnswerKeepsTheUserSignedIn) {
  signInWaiter();
  // The 401 pushes the client into a renewal, and the renewal then gets no answer. Silence does
  // not prove that the session is over, so the result is a network error and both the user and the
  // refresh token stay, unlike after a refused renewal.
  server.faults().failNext("GET", QStringLiteral("/me"), 401, QStringLiteral("invalid_session"));
  server.faults().dropAfterCommit("POST", QStringLiteral("/auth/refresh"), -1);
  const auto error = runTask(auth().refreshUser());
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->is<NetworkError>()) << *error;
  EXPECT_TRUE(std::holds_alternative<AuthSignedIn>(auth().value()));
  EXPECT_TRUE(runTask(tokens->readRefreshToken()));
}

TEST_F(AuthFlowTest, UserReloadArrivingAfterSignOutChangesNothing) {
  signInWaiter();
  server.faults().delay("GET", QStringLiteral("/me"), std::chrono::milliseconds(200), 1);
  // The task starts running when it is called, so the request is already under way, held back by
  // 200 ms, when the next line signs out. The late answer must not bring the user back.
  QCoro::Task<std::optional<AppError>> reload = auth().refreshUser();
  runTask(auth().backToLogin());
  runTask(std::move(reload));
  EXPECT_EQ(auth().value(), AuthState(AuthSignedOut({QStringLiteral("demo"), std::nullopt})));
}

TEST_F(AuthFlowTest, DeletionDueDateAndAccountDeletion) {
  signInWaiter();
  const DateTime due = DateTime::utc(2030, 5, 1);
  // Changes the tenant inside the signed-in user; passing nullopt clears the date again.
  auth().setTenantDeletionDue(due);
  EXPECT_EQ(stateAs<AuthSignedIn>().user().tenant().deletionDueAt(), due);
  auth().setTenantDeletionDue(std::nullopt);
  EXPECT_EQ(stateAs<AuthSignedIn>().user().tenant().deletionDueAt(), std::nullopt);

  runTask(auth().accountDeleted());
  EXPECT_EQ(auth().value(),
            AuthState(AuthSignedOut({QStringLiteral("demo"), QStringLiteral("account_deleted")})));
  EXPECT_EQ(runTask(tokens->readRefreshToken()), std::nullopt);
  // After the account's deletion the tokens are dropped locally, without a logout request.
  EXPECT_TRUE(sent("POST", "/auth/logout").empty());
  // A late expiry after the sign-out shows no second notice.
  runTask(auth().expire(QStringLiteral("session_expired")));
  EXPECT_EQ(std::get<AuthSignedOut>(auth().value()).notice(), QStringLiteral("account_deleted"));
}

TEST_F(AuthFlowTest, NothingOfTheSignInIsLogged) {
  // Static because a Qt message handler is a plain function pointer: its lambda can capture
  // nothing, but it can reach a static. The list outlives a run of the test, hence the clear.
  static QStringList messages;
  messages.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext &, const QString &text) { messages << text; });
  signInWaiter();
  const QString refresh = *runTask(tokens->readRefreshToken());
  runTask(auth().logout());
  // Put back before the checks, so that later messages go to the usual handler again.
  qInstallMessageHandler(previous);
  for (const QString &message : messages) {
    EXPECT_FALSE(message.contains(kWaiterPassword));
    EXPECT_FALSE(message.contains(refresh));
  }
}

}  // namespace
