/*
 * Signs in the demo staff before each case and wraps the usual table requests, so that cases can
 * speak of orders, bills and closing. Set-up also records how many bills exist at the start, from
 * which newly opened ones are counted. The listener trades a bearer for a ticket, opens a
 * WebSocket with it and gathers incoming events for a case to search or wait for. Its waits depend
 * on the event loop being run, which is where messages are delivered.
 */
#include "table_service_fixture.h"

#include <QElapsedTimer>

#include "run_task.h"

#include <QUrlQuery>

using testing_support::waitUntil;

// The base set-up must come first, since the sign-ins need a running server.
void TableServiceFixture::SetUp() {
  DevServerFixture::SetUp();
  owner = signIn("owner@demo.example", "owner-demo-pass").access;
  manager = signIn("manager@demo.example", "manager-demo-pass").access;
  waiter = signIn(kWaiterEmail, kWaiterPassword).access;
  kitchen = signIn("kitchen@demo.example", "kitchen-demo-pass").access;
  // The seed's archive of closed bills is the history's; other cases count bills from none.
  if (!keepArchive) demo().sessions.clear();
  // Counted after the optional clearing: zero without the archive, otherwise its size, so newly
  // opened bills are the difference in both cases.
  seededSessions = demo().sessions.size();
}

WireAnswer TableServiceFixture::order(const QByteArray &bearer, const QString &tableId,
                                      const Lines &items, const std::string &key) {
  return api.post(QStringLiteral("/tables/%1/orders").arg(tableId),
                  Json{{"idempotency_key", key}, {"items", Json(items)}}, bearer);
}

std::string TableServiceFixture::openBill(const QString &tableId, const Lines &items) {
  // Shared by all calls in the process, so each order has a fresh idempotency key and is not taken
  // for a repeat of an earlier one.
  static int keys = 0;
  const WireAnswer answer = order(waiter, tableId, items, "fixture-" + std::to_string(++keys));
  EXPECT_EQ(answer.status, 201) << answer.raw.toStdString();
  // The fallbacks turn a missing session into an empty id, so a failed order is reported above and
  // does not throw here.
  return answer.body.value("session", Json::object()).value("id", std::string());
}

// Reads as the owner, whichever member opened the bill.
WireAnswer TableServiceFixture::bill(const std::string &sessionId) {
  return api.get(QStringLiteral("/sessions/%1").arg(QString::fromStdString(sessionId)), owner);
}

WireAnswer TableServiceFixture::close(const QByteArray &bearer, const std::string &sessionId,
                                      const Json &body) {
  return api.post(QStringLiteral("/sessions/%1/close").arg(QString::fromStdString(sessionId)), body,
                  bearer);
}

// Gives the first line of the product that is not cancelled. When there is none, the test fails
// and the id is empty, but the caller goes on.
std::string TableServiceFixture::lineOf(const Json &bill, const std::string &productId) {
  for (const Json &item : bill.value("items", Json::array()))
    if (item.value("product_id", "") == productId && item.value("status", "") != "cancelled")
      return item.value("id", std::string());
  ADD_FAILURE() << "no line of " << productId;
  return {};
}

EventListener::EventListener(DevServer &server, WireClient &api, const QByteArray &bearer) {
  const WireAnswer ticket = api.post(QStringLiteral("/realtime/ticket"), std::nullopt, bearer);
  QUrl url = server.apiUrl();
  url.setScheme(QStringLiteral("ws"));
  url.setPath(url.path() + QStringLiteral("/realtime/ws"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("ticket"),
                     QString::fromStdString(ticket.body.value("ticket", std::string())));
  url.setQuery(query);
  // Connected before the socket opens, so the greeting cannot be missed. The handler holds a
  // pointer to this object, which must therefore stay where it was built.
  QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
    m_received.push_back(Json::parse(text.toStdString()));
  });
  m_socket.open(url);
  EXPECT_TRUE(waitUntil([&] { return !m_received.empty(); }));  // the greeting
}

std::vector<Json> EventListener::events(const std::string &type) const {
  std::vector<Json> found;
  for (const Json &event : m_received)
    if (event.value("type", "") == type) found.push_back(event);
  return found;
}

// An event that arrived before the call counts too, so this can return at once with an old one. If
// two of the type are already held, the second is returned. After a timeout the test has failed
// and the result is null.
Json EventListener::waitFor(const std::string &type) {
  EXPECT_TRUE(waitUntil([&] { return !events(type).empty(); })) << "no " << type;
  const auto found = events(type);
  return found.empty() ? Json() : found.back();
}
