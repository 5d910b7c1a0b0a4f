/*
 * Runs a development server in the test process and creates clients and windows against its
 * address. Clients made by signIn() and newClient() have no window, while openLogin() and
 * openApp() put a ClientWindow on top. The fixture owns them all in two vectors, and windows must
 * go before the clients they refer to. The remaining methods reach past the clients into the
 * server, to inject events, cut sockets or read sessions as the server holds them.
 */
#include "restaurant_fixture.h"

#include "run_task.h"

#include "dev_server.h"
#include "table_service_json.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>

#include <memory>

namespace e2e_testing {

RestaurantFixture::RestaurantFixture() = default;
RestaurantFixture::~RestaurantFixture() = default;

void RestaurantFixture::SetUp() {
  QStandardPaths::setTestModeEnabled(true);
  server = std::make_unique<DevServer>(DevServerOptions::forTests());
  ASSERT_NE(server->start(), 0) << server->errorString().toStdString();
  // Counts the sessions present before the test acts, per table, so sessionsOnServer() can
  // subtract them later.
  for (const TableSession &session : server->tables().of(QStringLiteral("t-demo")).sessions)
    ++m_seededSessions[session.tableId];
}

void RestaurantFixture::TearDown() {
  // Faults are lifted first so none is in force while windows and clients shut down. The server
  // itself stays until the fixture is destroyed.
  server->faults().clear();
  windows.clear();
  clients.clear();
}

RestaurantClient &RestaurantFixture::signIn(DemoUser user, RestaurantClient::Options options) {
  options.apiUrl = server->apiUrl();
  clients.push_back(std::make_unique<RestaurantClient>(options));
  RestaurantClient &client = *clients.back();
  client.signIn(QString::fromLatin1(user.email), QString::fromLatin1(user.password));
  return client;
}

RestaurantClient &RestaurantFixture::newClient(RestaurantClient::Options options) {
  options.apiUrl = server->apiUrl();
  clients.push_back(std::make_unique<RestaurantClient>(options));
  RestaurantClient &client = *clients.back();
  testing_support::runTask(client.auth().restored());
  return client;
}

ClientWindow &RestaurantFixture::openApp(DemoUser user,
                                         const std::function<void(RestaurantClient &)> &prepare) {
  ClientWindow &window = openLogin(prepare);
  window.signInThroughLogin(QString::fromLatin1(user.email), QString::fromLatin1(user.password));
  // Following the session asserts that the client is signed in, so it is skipped after a fatal
  // failure, which would only add a second, misleading one.
  if (!::testing::Test::HasFatalFailure()) window.client().followSession();
  return window;
}

ClientWindow &RestaurantFixture::openLogin(const std::function<void(RestaurantClient &)> &prepare) {
  RestaurantClient::Options options;
  options.apiUrl = server->apiUrl();
  options.wireTableLinks = false;
  clients.push_back(std::make_unique<RestaurantClient>(options));
  RestaurantClient &client = *clients.back();
  // Runs before the window exists, so services overridden here are the ones the window finds.
  if (prepare) prepare(client);
  windows.push_back(std::make_unique<ClientWindow>(client));
  return *windows.back();
}

FaultInjector &RestaurantFixture::faults() {
  return server->faults();
}

RequestLog &RestaurantFixture::log() {
  return server->requestLog();
}

int RestaurantFixture::control(const QByteArray &method, const QString &path, const Json &body) {
  // Declared before the reply, so the reply is destroyed first and its manager is still there.
  QNetworkAccessManager network;
  QNetworkRequest request(QUrl(server->baseUrl().toString() + QStringLiteral("/__test") + path));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  const std::unique_ptr<QNetworkReply> reply(
      network.sendCustomRequest(request, method, QByteArray::fromStdString(body.dump())));
  // The result of the wait is not needed: a reply without an HTTP status has an invalid attribute,
  // which toInt() turns into 0.
  testing_support::waitUntil([&] { return reply->isFinished(); });
  return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

int RestaurantFixture::emitEvent(const QString &type, const std::optional<QString> &branchId,
                                 const Json &data) {
  return server->realtime().emitEvent(QStringLiteral("demo"), type, branchId, data);
}

int RestaurantFixture::dropRealtimeSockets() {
  return server->realtime().dropAll();
}

bool RestaurantFixture::dropSocketsAndAwaitReconnects(std::chrono::milliseconds patience) {
  std::vector<int> connects;
  // The counts are taken before the cut, so a quick reconnection is not missed. Clients at 1, 1
  // and 2 connects must reach at least 2, 2 and 3; asking for the current status instead could
  // pass on the old connection.
  for (auto &client : clients) connects.push_back(client->realtimeConnects());
  // Expects one live socket per client. A mismatch fails the test but does not stop the wait.
  EXPECT_EQ(dropRealtimeSockets(), int(clients.size()));
  return testing_support::waitUntil(
      [&] {
        for (size_t i = 0; i < clients.size(); ++i)
          if (clients[i]->realtimeConnects() <= connects[i]) return false;
        return true;
      },
      patience);
}

int RestaurantFixture::realtimeSockets() {
  return server->realtime().socketCount();
}

Json RestaurantFixture::sessionOnServer(const QString &sessionId) {
  TableSession *session = server->tables().of(QStringLiteral("t-demo")).session(sessionId);
  // An unknown session gives a null Json, which a test can tell from a bill without orders, where
  // "order_count" is 0.
  if (!session) return Json();
  Json bill = table_service_json::bill(*session);
  bill["order_count"] = session->orders.size();
  return bill;
}

int RestaurantFixture::sessionsOnServer(const QString &tableId) {
  int count = 0;
  for (const TableSession &session : server->tables().of(QStringLiteral("t-demo")).sessions)
    count += session.tableId == tableId;
  // With 3 seeded sessions and 4 now on the server the answer is 1. A table without seeded
  // sessions has no entry in the hash, and value() then gives 0.
  return count - m_seededSessions.value(tableId);
}

}  // namespace e2e_testing
