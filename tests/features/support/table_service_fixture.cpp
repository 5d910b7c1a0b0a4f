#include "table_service_fixture.h"

#include "core/auth/auth_notifier.h"
#include "dev_server.h"
#include "long_names_seed.h"
#include "run_task.h"

#include <QUuid>

using namespace std::chrono_literals;

namespace features_testing {

TableServiceFixture::TableServiceFixture() = default;
TableServiceFixture::~TableServiceFixture() = default;

void TableServiceFixture::SetUp() {
  server = std::make_unique<DevServer>(DevServerOptions::forTests());
  ASSERT_NE(server->start(), 0) << server->errorString().toStdString();
  if (longNames()) screen_check::applyLongNames(*server);
  tokens = std::make_unique<TokenStore>(QStringLiteral("ZelpoTest-") +
                                        QUuid::createUuid().toString(QUuid::WithoutBraces));
  ApiClientOptions options;
  options.baseUrl = server->apiUrl();
  api = &scope.override<ApiClient>(std::make_unique<ApiClient>(*tokens, options));
  scope.override<LiveReloadDelays>(
      std::make_unique<LiveReloadDelays>(LiveReloadDelays{25ms, 30ms, 50ms}));
  // The scope restores the stored sign-in once, from the event loop. It finishes (with nothing
  // stored) before anyone signs in: a restore that ended later would renew the session it read
  // and sign that user in over the one a case chose.
  testing_support::runTask(scope.read<AuthNotifier>().restored());
  signIn("waiter@demo.example", "waiter-demo-pass");
}

void TableServiceFixture::setCategoryActive(const QString &categoryId, bool active) {
  for (CategoryRecord &category : server->tables().of(QStringLiteral("t-demo")).categories)
    if (category.id == categoryId) category.active = active;
}

FaultInjector &TableServiceFixture::faults() {
  return server->faults();
}
RequestLog &TableServiceFixture::log() {
  return server->requestLog();
}

void TableServiceFixture::signIn(const char *email, const char *password) {
  // Another user signs in as after a sign-out: the last user's live connection goes first, so
  // the socket hears what the new user may hear.
  if (realtime().active()) testing_support::runTask(realtime().disconnect());
  const Json answer = testing_support::runTask(
      api->post(QStringLiteral("/auth/login"),
                Json{{"tenant", "demo"}, {"email", email}, {"password", password}}, false));
  testing_support::runTask(api->storeSession(answer));
  ASSERT_TRUE(api->holdsAccessToken());
  // Signed in as the client does it: the current user changes and the live connection opens.
  // A case starts once that connection is up, so its own status change reloads nothing later.
  scope.read<AuthNotifier>().signIn(AppUser::fromJson(answer["user"]));
  // What follows the user (the branch list) asks again on the next turn of the event loop;
  // that request starts now, so a reload a case starts itself is the newest.
  QCoreApplication::processEvents();
  testing_support::waitUntil([&] {
    return realtime().status() == RealtimeStatus::connected &&
           server->realtime().socketCountOf(QString::fromLatin1(email)) > 0;
  });
  server->requestLog().clear();
}

void TableServiceFixture::pushEvent(const QString &type, std::optional<QString> branchId,
                                    Json data) {
  emit realtime().eventReceived(RealtimeEvent{type, std::move(branchId), std::move(data)});
}

}  // namespace features_testing
