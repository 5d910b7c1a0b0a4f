/*
 * Builds the surroundings of a case: a development server, the relay in front of it, and two
 * signed-in clients. The scope's client goes through the relay, so its answers can be held, while
 * the side client connects directly and keeps working meanwhile. The realtime client is connected
 * before a case starts, and calls to the table and product links are recorded in lists.
 */
#include "table_session_fixture.h"

#include "long_names_seed.h"
#include "run_task.h"

#include <QUrlQuery>
#include <QUuid>

namespace {

// A random name per store keeps the two clients' sessions apart from each other and from those of
// other runs.
std::unique_ptr<TokenStore> isolatedTokenStore() {
  return std::make_unique<TokenStore>(QStringLiteral("ZelpoTest-") +
                                      QUuid::createUuid().toString(QUuid::WithoutBraces));
}

}  // namespace

void TableSessionFixture::SetUp() {
  ASSERT_NE(server.start(), 0) << server.errorString().toStdString();
  if (longNames()) screen_check::applyLongNames(server);
  // The relay needs the server's port, so it can be created only after start().
  proxy = std::make_unique<HoldingProxy>(server.baseUrl().port());
  ApiClientOptions options;
  options.baseUrl = server.apiUrl();
  // Only the port changes; host and path stay those of the server, so requests look the same on
  // both routes.
  options.baseUrl.setPort(proxy->port());
  tokens = isolatedTokenStore();
  // The override is in place before the realtime client and the links are set up. The scope takes
  // ownership and api merely points into it.
  api = &scope.override<ApiClient>(std::make_unique<ApiClient>(*tokens, options));
  signIn(*api, "owner@demo.example", "owner-demo-pass");

  ApiClientOptions direct;
  direct.baseUrl = server.apiUrl();
  sideTokens = isolatedTokenStore();
  side = std::make_unique<ApiClient>(*sideTokens, direct);
  signIn(*side, "owner@demo.example", "owner-demo-pass");

  RealtimeTiming timing;
  // Without random jitter the realtime client's timing is repeatable.
  timing.jitter = [] { return 0; };
  realtime = &scope.override<RealtimeClient>(std::make_unique<RealtimeClient>(*api, timing));
  realtime->start();
  // An event sent before the socket is connected would not reach the client, so cases begin with
  // the channel open.
  ASSERT_TRUE(testing_support::waitUntil([&] { return server.realtime().socketCount() == 1; }));
  QObject::connect(realtime, &RealtimeClient::eventReceived, realtime,
                   [this](const RealtimeEvent &) { ++eventsReceived; });

  TableDataLinks &links = scope.read<TableDataLinks>();
  links.refreshTables = [this](const QString &branchId) { tablesRefreshed.append(branchId); };
  links.invalidateBranchProducts = [this](const QString &branchId) {
    productsInvalidated.append(branchId);
  };
  // Signing in left entries in the log; clearing them lets cases count from zero.
  server.requestLog().clear();
}

void TableSessionFixture::TearDown() {
  server.faults().clear();
  // Lets a request that is still held finish. The proxy is null when SetUp stopped because the
  // server did not start.
  if (proxy) proxy->release();
}

void TableSessionFixture::signIn(ApiClient &client, const char *email, const char *password) {
  const Json answer = testing_support::runTask(
      client.post(QStringLiteral("/auth/login"),
                  Json{{"tenant", "demo"}, {"email", email}, {"password", password}}, false));
  testing_support::runTask(client.storeSession(answer));
  ASSERT_TRUE(client.holdsAccessToken());
}

Product TableSessionFixture::product(const QString &id) {
  const Json answer = testing_support::runTask(
      side->get(QStringLiteral("/products"), {{QStringLiteral("branch_id"), kBranch}}));
  // Accepts the list under either key, with "products" taking precedence.
  const Json &items = answer.contains("products") ? answer["products"] : answer["items"];
  for (const Json &each : items)
    if (each.value("id", "") == id.toStdString()) return Product::fromJson(each);
  // Marks the case as failed but lets it run on with an empty product.
  ADD_FAILURE() << "no product " << id.toStdString();
  return Product();
}

QString TableSessionFixture::openBillOn(const QString &tableId, const QString &productId,
                                        int quantity) {
  // Each call gets a new idempotency key, so a second identical order counts as another order and
  // not as a repeat of the first.
  const Json answer = testing_support::runTask(side->post(
      QStringLiteral("/tables/%1/orders").arg(tableId),
      Json{{"idempotency_key", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
           {"items", Json::array({Json{{"product_id", productId.toStdString()},
                                       {"quantity", quantity}}})}}));
  return QString::fromStdString(answer["session"]["id"].get<std::string>());
}

qsizetype TableSessionFixture::orderPosts(const QString &tableId) {
  return server.requestLog().count("POST", QStringLiteral("/tables/%1/orders").arg(tableId));
}

void TableSessionFixture::drainEvents() {
  EXPECT_TRUE(testing_support::waitUntil([&] {
    // The sent count is read again on each poll, so events emitted during the wait are waited for
    // too.
    return eventsReceived >= server.realtime().eventsSent();
  })) << eventsReceived
      << " of " << server.realtime().eventsSent() << " live events read";
}
