#include "dev_server_fixture.h"

#include <QSignalSpy>
#include <QUrlQuery>
#include <QWebSocket>

#include "run_task.h"

using testing_support::waitUntil;

namespace {

// A socket on the realtime path, recording what it receives.
struct Listener {
  QWebSocket socket;
  QStringList messages;
  bool connected = false;
  bool disconnected = false;

  explicit Listener(const QUrl &url) {
    QObject::connect(&socket, &QWebSocket::textMessageReceived,
                     [this](const QString &text) { messages << text; });
    QObject::connect(&socket, &QWebSocket::connected, [this] { connected = true; });
    QObject::connect(&socket, &QWebSocket::disconnected, [this] { disconnected = true; });
    socket.open(url);
  }
  bool settled() const { return connected || disconnected; }
};

class RealtimeHubTest : public DevServerFixture {
 protected:
  QString ticketFor(const QByteArray &access) {
    const WireAnswer answer = api.post("/realtime/ticket", std::nullopt, access);
    EXPECT_EQ(answer.status, 200) << answer.raw.toStdString();
    return QString::fromStdString(answer.body.value("ticket", std::string()));
  }
  QUrl socketUrl(const QString &ticket) {
    QUrl url = server.apiUrl();
    url.setScheme(QStringLiteral("ws"));
    url.setPath(url.path() + QStringLiteral("/realtime/ws"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("ticket"), ticket);
    url.setQuery(query);
    return url;
  }
  // An open socket of the waiter, past its greeting.
  std::unique_ptr<Listener> openWaiterSocket() {
    const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
    auto listener = std::make_unique<Listener>(socketUrl(ticketFor(tokens.access)));
    EXPECT_TRUE(waitUntil([&] { return !listener->messages.isEmpty() || listener->disconnected; }));
    return listener;
  }
};

TEST_F(RealtimeHubTest, TicketNeedsASignedInUser) {
  EXPECT_EQ(api.post("/realtime/ticket").errorCode(), "unauthorized");
}

TEST_F(RealtimeHubTest, SocketOpensWithATicketAndIsGreeted) {
  auto listener = openWaiterSocket();
  ASSERT_TRUE(listener->connected);
  ASSERT_FALSE(listener->messages.isEmpty());
  const Json hello = Json::parse(listener->messages.front().toStdString());
  EXPECT_EQ(hello["type"], "hello");
  EXPECT_EQ(server.realtime().socketCountOf(QString::fromStdString(kWaiterEmail)), 1);
}

TEST_F(RealtimeHubTest, TicketIsSingleUseAndABadOneIsRefusedAtTheHandshake) {
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  const QString ticket = ticketFor(tokens.access);
  Listener first(socketUrl(ticket));
  ASSERT_TRUE(waitUntil([&] { return first.settled(); }));
  EXPECT_TRUE(first.connected);

  Listener second(socketUrl(ticket));
  ASSERT_TRUE(waitUntil([&] { return second.settled(); }));
  EXPECT_FALSE(second.connected);

  Listener madeUp(socketUrl(QStringLiteral("made-up")));
  ASSERT_TRUE(waitUntil([&] { return madeUp.settled(); }));
  EXPECT_FALSE(madeUp.connected);
  EXPECT_EQ(server.realtime().socketCount(), 1);
}

TEST_F(RealtimeHubTest, ExpiredTicketIsRefused) {
  server.realtime().setTicketLifetime(std::chrono::milliseconds(0));
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  Listener late(socketUrl(ticketFor(tokens.access)));
  ASSERT_TRUE(waitUntil([&] { return late.settled(); }));
  EXPECT_FALSE(late.connected);
}

TEST_F(RealtimeHubTest, EmittedEventReachesTheTenantsSockets) {
  auto listener = openWaiterSocket();
  EXPECT_EQ(server.realtime().emitEvent(QStringLiteral("demo"), QStringLiteral("order.created"),
                                        QStringLiteral("b-hall"), Json{{"table_id", "t1"}}),
            1);
  EXPECT_EQ(server.realtime().emitEvent(QStringLiteral("other"), QStringLiteral("x")), 0);
  ASSERT_TRUE(waitUntil([&] { return listener->messages.size() >= 2; }));
  const Json event = Json::parse(listener->messages[1].toStdString());
  EXPECT_EQ(
      event,
      Json({{"type", "order.created"}, {"branch_id", "b-hall"}, {"data", {{"table_id", "t1"}}}}));

  WireClient control(server.baseUrl());
  const WireAnswer overWire =
      control.post("/__test/realtime/emit", Json{{"tenant", "demo"}, {"type", "config.changed"}});
  EXPECT_EQ(overWire.body["delivered"], 1);
  ASSERT_TRUE(waitUntil([&] { return listener->messages.size() >= 3; }));
  EXPECT_EQ(Json::parse(listener->messages[2].toStdString())["branch_id"], nullptr);
}

TEST_F(RealtimeHubTest, UserSocketsCloseWithTheGivenCode) {
  auto listener = openWaiterSocket();
  EXPECT_EQ(server.realtime().closeUserSockets(QStringLiteral("u-waiter"), 4401,
                                               QStringLiteral("access revoked")),
            1);
  ASSERT_TRUE(waitUntil([&] { return listener->disconnected; }));
  EXPECT_EQ(int(listener->socket.closeCode()), 4401);
  EXPECT_TRUE(waitUntil([&] { return server.realtime().socketCount() == 0; }));
}

TEST_F(RealtimeHubTest, DropAllCutsEverySocketWithoutACloseFrame) {
  auto first = openWaiterSocket();
  auto second = openWaiterSocket();
  WireClient control(server.baseUrl());
  EXPECT_EQ(control.post("/__test/realtime/drop").body["dropped"], 2);
  ASSERT_TRUE(waitUntil([&] { return first->disconnected && second->disconnected; }));
  EXPECT_NE(int(first->socket.closeCode()), 4401);
}

TEST_F(RealtimeHubTest, EndingASignInClosesItsSocketsWith4401) {
  struct SignIn {
    Tokens tokens;
    std::unique_ptr<Listener> listener;
  };
  const auto open = [&](const std::string &email, const std::string &password) {
    SignIn signIn{DevServerFixture::signIn(email, password), nullptr};
    signIn.listener = std::make_unique<Listener>(socketUrl(ticketFor(signIn.tokens.access)));
    EXPECT_TRUE(waitUntil([&] { return !signIn.listener->messages.isEmpty(); }));
    return signIn;
  };
  const auto closedWith4401 = [](const SignIn &signIn) {
    return waitUntil([&] { return signIn.listener->disconnected; }) &&
           int(signIn.listener->socket.closeCode()) == 4401;
  };
  SignIn first = open(kWaiterEmail, kWaiterPassword);
  SignIn second = open(kWaiterEmail, kWaiterPassword);
  SignIn kitchen = open("kitchen@demo.example", "kitchen-demo-pass");
  // A ticket fetched before the sign-out opens nothing after it.
  const QString spare = ticketFor(first.tokens.access);

  EXPECT_EQ(
      api.post("/auth/logout", Json{{"refresh_token", first.tokens.refresh.toStdString()}}).status,
      204);
  EXPECT_TRUE(closedWith4401(first));
  EXPECT_FALSE(second.listener->disconnected) << "only that sign-in's sockets close";
  Listener late(socketUrl(spare));
  ASSERT_TRUE(waitUntil([&] { return late.settled(); }));
  EXPECT_FALSE(late.connected);

  ASSERT_TRUE(server.auth().disableAccount(QString::fromStdString(kWaiterEmail)));
  EXPECT_TRUE(closedWith4401(second));
  EXPECT_FALSE(kitchen.listener->disconnected);
  ASSERT_TRUE(server.auth().deleteAccount(QStringLiteral("kitchen@demo.example")));
  EXPECT_TRUE(closedWith4401(kitchen));
}

}  // namespace
