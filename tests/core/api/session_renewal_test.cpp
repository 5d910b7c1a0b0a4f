/*
 * Checks how the client renews its session when a request is refused with 401. Each test starts
 * signed in with an empty request log, tells the server which coming requests to refuse or delay,
 * and then reads from the log how often the client renewed and which token its requests carried.
 * The outcomes are a repeated request with a new token, an ended session when the renewal itself
 * is refused with 401, and a kept session when the renewal fails for another reason. The hooks for
 * expiry and maintenance are counted along the way.
 */
#include "api_test_support.h"
#include "core/api/app_error.h"
#include "printers.h"
#include "run_task.h"

#include <gmock/gmock.h>

using api_testing::ApiFixture;
using api_testing::bearerOf;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// Runs a request that is meant to fail and returns its error. A success is reported as a test
// failure, and the GenericError returned then only satisfies the signature. Exceptions of other
// types pass through to the test.
AppError errorOf(QCoro::Task<Json> task) {
  try {
    runTask(std::move(task));
  } catch (const AppError &error) {
    return error;
  }
  ADD_FAILURE() << "the request succeeded";
  return GenericError{};
}

class SessionRenewalTest : public ApiFixture {
 protected:
  // The base must start the server and make the client before the sign-in can use them. The
  // sign-in clears the log, so the counts below start at zero.
  void SetUp() override {
    ApiFixture::SetUp();
    signInWaiter();
    api->setOnSessionExpired([this] { ++expiredCalls; });
  }

  qsizetype renewals() {
    return server.requestLog().count("POST", QStringLiteral("/auth/refresh"));
  }
  std::vector<RequestLog::Entry> meRequests() {
    return server.requestLog().matching("GET", QStringLiteral("/me"));
  }

  int expiredCalls = 0;
};

TEST_F(SessionRenewalTest, TwoRefusedRequestsShareOneRenewalAndRepeatWithTheNewToken) {
  server.faults().failNext("GET", QStringLiteral("/me"), 401, QStringLiteral("invalid_session"), 2);
  // QCoro tasks start running when called, so both requests are under way before the first is
  // awaited. Creating the second after awaiting the first would test two requests in turn.
  QCoro::Task<Json> first = api->get(QStringLiteral("/me"));
  QCoro::Task<Json> second = api->get(QStringLiteral("/me"));

  EXPECT_EQ(runTask(std::move(first)).value("id", ""), "u-waiter");
  EXPECT_EQ(runTask(std::move(second)).value("id", ""), "u-waiter");

  EXPECT_EQ(renewals(), 1);
  const auto requests = meRequests();
  // Two refused requests and their two repeats. The first pair carries the old token and the
  // second pair the one new token.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(bearerOf(requests[0]), bearerOf(requests[1]));
  EXPECT_NE(bearerOf(requests[2]), bearerOf(requests[0]));
  EXPECT_EQ(bearerOf(requests[2]), bearerOf(requests[3]));
  EXPECT_EQ(expiredCalls, 0);
}

TEST_F(SessionRenewalTest, RepeatedRequestRefusedAgainReachesTheCallerWithoutSecondRenewal) {
  // The two faults are used up by the request and its repeat. A client that renewed again would
  // succeed at the third try, and errorOf would report that.
  server.faults().failNext("GET", QStringLiteral("/me"), 401, QStringLiteral("unauthorized"), 2);

  const AppError error = errorOf(api->get(QStringLiteral("/me")));

  ASSERT_TRUE(error.is<ApiError>()) << error;
  EXPECT_EQ(error.as<ApiError>()->status, 401);
  EXPECT_EQ(error.as<ApiError>()->code, "unauthorized");
  EXPECT_EQ(renewals(), 1);
  EXPECT_EQ(meRequests().size(), 2u);
}

TEST_F(SessionRenewalTest, OtherRefusalsAreNeverRenewed) {
  // The status is the same 401, but this code does not speak of the session, so it goes to the
  // caller and the renewal count stays 0.
  server.faults().failNext("GET", QStringLiteral("/me"), 401, QStringLiteral("totp_invalid"));
  const AppError otherCode = errorOf(api->get(QStringLiteral("/me")));
  ASSERT_TRUE(otherCode.is<ApiError>()) << otherCode;
  EXPECT_EQ(otherCode.as<ApiError>()->code, "totp_invalid");

  // The plain transport has no renewal at all.
  const AppError plain =
      errorOf(api->post(QStringLiteral("/auth/login"),
                        api_testing::loginBody("waiter@demo.example", "wrong-pass"), false));
  ASSERT_TRUE(plain.is<ApiError>()) << plain;
  EXPECT_EQ(plain.as<ApiError>()->status, 401);

  EXPECT_EQ(renewals(), 0);
}

TEST_F(SessionRenewalTest, RenewalRefusedWith401EndsTheSessionAndDeletesTheRefreshToken) {
  // Two faults are needed: the first starts the renewal, the second refuses it.
  server.faults().failNext("GET", QStringLiteral("/me"), 401, QStringLiteral("invalid_session"));
  server.faults().failNext("POST", QStringLiteral("/auth/refresh"), 401,
                           QStringLiteral("invalid_session"));

  const AppError error = errorOf(api->get(QStringLiteral("/me")));

  // The caller gets the end of the session and not the 401 of its own request, the hook is called
  // once, and both tokens are gone.
  EXPECT_TRUE(error.is<SessionExpiredError>()) << error;
  EXPECT_EQ(expiredCalls, 1);
  EXPECT_FALSE(api->holdsAccessToken());
  EXPECT_EQ(runTask(tokens->readRefreshToken()), std::nullopt);
}

TEST_F(SessionRenewalTest, RenewalWithoutAnswerKeepsTheSessionAndFailsAsNetworkError) {
  // A renewal answer that never comes: the client gives up after its receive limit.
  ApiClientOptions options = api_testing::optionsFor(server);
  options.timeouts.receive = std::chrono::milliseconds(200);
  // The limits are given at construction, so the client is replaced. The hook belonged to the old
  // one and must be set again, and the new one needs its own sign-in to hold an access token.
  api = std::make_unique<ApiClient>(*tokens, options);
  api->setOnSessionExpired([this] { ++expiredCalls; });
  signInWaiter();
  const auto stored = runTask(tokens->readRefreshToken());
  ASSERT_TRUE(stored);
  server.faults().failNext("GET", QStringLiteral("/me"), 401, QStringLiteral("invalid_session"));
  // The delay of 2 seconds is ten times the receive limit of 200 ms, so the client gives up well
  // before the answer.
  server.faults().delay("POST", QStringLiteral("/auth/refresh"), std::chrono::seconds(2), 1);

  const AppError error = errorOf(api->get(QStringLiteral("/me")));

  ASSERT_TRUE(error.is<NetworkError>()) << error;
  EXPECT_EQ(error.message(), "receiveTimeout");
  EXPECT_EQ(expiredCalls, 0);
  EXPECT_TRUE(api->holdsAccessToken());
  // No answer says nothing about the refresh token, so it must stay as it was and the user remain
  // signed in.
  EXPECT_EQ(runTask(tokens->readRefreshToken()), stored);
}

TEST_F(SessionRenewalTest, RenewalFailingOtherwiseKeepsTheSessionAndPassesItsError) {
  server.faults().failNext("GET", QStringLiteral("/me"), 401, QStringLiteral("invalid_session"));
  server.faults().failNext("POST", QStringLiteral("/auth/refresh"), 500,
                           QStringLiteral("internal"));
  const auto stored = runTask(tokens->readRefreshToken());

  const AppError error = errorOf(api->get(QStringLiteral("/me")));

  ASSERT_TRUE(error.is<ApiError>()) << error;
  // The 500 is the renewal's own status. The caller sees why the renewal failed, not the 401 that
  // started it.
  EXPECT_EQ(error.as<ApiError>()->status, 500);
  EXPECT_EQ(expiredCalls, 0);
  EXPECT_EQ(runTask(tokens->readRefreshToken()), stored);
}

TEST_F(SessionRenewalTest, RequestStartedDuringRenewalGoesOutAfterItWithTheNewToken) {
  server.faults().failNext("GET", QStringLiteral("/me"), 401, QStringLiteral("invalid_session"));
  // The renewal is held for 300 ms, which leaves time to start the second request while it is
  // pending.
  server.faults().delay("POST", QStringLiteral("/auth/refresh"), std::chrono::milliseconds(300), 1);
  QCoro::Task<Json> refused = api->get(QStringLiteral("/me"));
  // Waits until the server has logged the renewal. Without this the second request could go out
  // before it, with the old token.
  ASSERT_TRUE(waitUntil([&] { return renewals() == 1; }));
  QCoro::Task<Json> during = api->get(QStringLiteral("/me"));

  runTask(std::move(refused));
  runTask(std::move(during));

  const auto requests = meRequests();
  // The refused request, its repeat and the one started meanwhile. A fourth would mean that the
  // late request had first been sent with the old token and refused.
  ASSERT_EQ(requests.size(), 3u);
  // Both went out after the renewal, with the token it bought.
  EXPECT_NE(bearerOf(requests[1]), bearerOf(requests[0]));
  EXPECT_EQ(bearerOf(requests[2]), bearerOf(requests[1]));
  EXPECT_EQ(renewals(), 1);
}

TEST_F(SessionRenewalTest, MaintenanceAnswerCallsTheHookOncePerAnswer) {
  int maintenanceCalls = 0;
  api->setOnMaintenance([&] { ++maintenanceCalls; });
  // Two refusals for two calls: the maintenance answer is not repeated by the client, so each call
  // uses up one fault and calls the hook once.
  server.faults().failNext("GET", QStringLiteral("/me"), 503, QStringLiteral("maintenance"), 2);

  for (int i = 0; i < 2; ++i) {
    const AppError error = errorOf(api->get(QStringLiteral("/me")));
    ASSERT_TRUE(error.is<ApiError>()) << error;
    EXPECT_EQ(error.as<ApiError>()->status, 503);
    EXPECT_EQ(error.as<ApiError>()->code, "maintenance");
  }
  EXPECT_EQ(maintenanceCalls, 2);
}

TEST_F(SessionRenewalTest, RenewalWithoutStoredTokenSendsNothing) {
  // The access token is still held, but without a refresh token there is nothing to send, so the
  // renewal reports failure without reaching the server.
  runTask(tokens->deleteRefreshToken());
  EXPECT_FALSE(runTask(api->refreshSession()));
  EXPECT_EQ(renewals(), 0);
}

}  // namespace
