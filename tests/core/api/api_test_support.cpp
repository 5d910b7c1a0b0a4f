/*
 * Signs a client in through its own login call, so later requests carry a real access token.
 */
#include "api_test_support.h"

#include "run_task.h"

namespace api_testing {

void ApiFixture::signInWaiter() {
  const Json answer = testing_support::runTask(api->post(
      QStringLiteral("/auth/login"), loginBody("waiter@demo.example", "waiter-demo-pass"), false));
  testing_support::runTask(api->storeSession(answer));
  ASSERT_TRUE(api->holdsAccessToken());
  // Drops the login from the log, so a test counts just the requests it makes itself.
  server.requestLog().clear();
}

}  // namespace api_testing
