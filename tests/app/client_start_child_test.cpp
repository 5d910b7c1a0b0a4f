// The child the start-up tests run (client_start_child.h): the client started as `main`
// starts it, until the sign-in state is known, the login is shown and the first frame's
// work (the configuration fetch) has begun.
#include "client_start_child.h"
#include "app/app_root.h"
#include "app/app_router.h"
#include "app/client_start.h"
#include "core/api/api_client.h"
#include "core/storage/token_store.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Nothing listens on the discard port: every call the start-up makes stays on this machine
// and fails at once.
void useClosedLoopbackPort(StateScope &scope) {
  ApiClientOptions options = ApiClientOptions::defaults();
  options.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:9/v1"));
  scope.override<ApiClient>(std::make_unique<ApiClient>(scope.read<TokenStore>(), options));
}

TEST(ClientStartChild, ReachesTheLogin) {
  if (!qEnvironmentVariableIsSet(kClientStartChildVariable))
    GTEST_SKIP() << "runs as a child of the start-up tests";
  prepareApplication();
  ClientStart client(useClosedLoopbackPort);
  const QDeadlineTimer deadline(20000);
  while (client.root().router().topRoute() != AppRoute::LoginRoute && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(client.root().router().topRoute(), AppRoute::LoginRoute);
  QTest::qWait(500);
}

}  // namespace
