#include "api_test_support.h"

#include "run_task.h"

namespace api_testing {

void ApiFixture::signInWaiter() {
  const Json answer = testing_support::runTask(api->post(
      QStringLiteral("/auth/login"), loginBody("waiter@demo.example", "waiter-demo-pass"), false));
  testing_support::runTask(api->storeSession(answer));
  ASSERT_TRUE(api->holdsAccessToken());
  server.requestLog().clear();
}

AppError errorOf(QCoro::Task<Json> task) {
  try {
    testing_support::runTask(std::move(task));
  } catch (const AppError &error) {
    return error;
  }
  ADD_FAILURE() << "the request succeeded";
  return GenericError{};
}

}  // namespace api_testing
