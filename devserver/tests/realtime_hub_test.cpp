/*
 * Tests the realtime sockets from ticket to close. An access token buys a ticket over HTTP, the
 * ticket goes into the socket's address, and an accepted socket first receives a greeting and then
 * the events its user may see. The server's hub, accounts and sessions are also called directly in
 * the same process, to emit events or end sign-ins. Results on the socket arrive later through the
 * event loop, so the tests wait for them before checking.
 */
#include "dev_server_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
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

  // The handlers hold this object's address, so it must not move; the tests keep it as a local or
  // behind a unique_ptr. They are connected before the socket opens, so that no early signal is
  // missed.
  explicit Listener(const QUrl &url) {
    QObject::connect(&socket, &QWebSocket::textMessageReceived,
                     [this](const QString &text) { messages << text; });
    QObject::connect(&socket, &QWebSocket::connected, [this] { connected = true; });
    QObject::connect(&socket, &QWebSocket::disconnected, [this] { disconnected = true; });
    socket.open(url);
  }
  // True once the attempt has ended either way. Neither flag is ever reset, so "connected" still
  // tells after a close whether the handshake had succeeded.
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
    // Same host, port and path prefix as the API, only with the WebSocket scheme.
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
    // Also stops on a refusal, so a failed handshake does not use up the whole wait. After it the
    // greeting is message 0 and the first event is message 1.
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
  // Sockets are counted by email here, while closing them further down goes by user id.
  EXPECT_EQ(server.realtime().socketCountOf(QString::fromStdString(kWaiterEmail)), 1);
}

TEST_F(RealtimeHubTest, TicketIsSingleUseAndABadOneIsRefusedAtTheHandshake) {
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  const QString ticket = ticketFor(tokens.access);
  // Opening the socket is what uses up the ticket, so this one has to settle before the second
  // try.
  Listener first(socketUrl(ticket));
  ASSERT_TRUE(waitUntil([&] { return first.settled(); }));
  EXPECT_TRUE(first.connected);

  Listener second(socketUrl(ticket));
  ASSERT_TRUE(waitUntil([&] { return second.settled(); }));
  // Stays false because the refusal comes during the handshake, not as a close after an accepted
  // connection.
  EXPECT_FALSE(second.connected);

  Listener madeUp(socketUrl(QStringLiteral("made-up")));
  ASSERT_TRUE(waitUntil([&] { return madeUp.settled(); }));
  EXPECT_FALSE(madeUp.connected);
  // Only the first socket is held by the server; the refused ones leave nothing behind.
  EXPECT_EQ(server.realtime().socketCount(), 1);
}

TEST_F(RealtimeHubTest, ExpiredTicketIsRefused) {
  // With a lifetime of zero the ticket has run out by the time the socket presents it.
  server.realtime().setTicketLifetime(std::chrono::milliseconds(0));
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  Listener late(socketUrl(ticketFor(tokens.access)));
  ASSERT_TRUE(waitUntil([&] { return late.settled(); }));
  EXPECT_FALSE(late.connected);
}

TEST_F(RealtimeHubTest, EmittedEventReachesTheTenantsSockets) {
  auto listener = openWaiterSocket();
  // The returned number is how many sockets the event went to, here the waiter's one.
  EXPECT_EQ(server.realtime().emitEvent(QStringLiteral("demo"), QStringLiteral("order.created"),
                                        QStringLiteral("b-hall"), Json{{"table_id", "t1"}}),
            1);
  // The same socket is open, but it belongs to another tenant and is not counted.
  EXPECT_EQ(server.realtime().emitEvent(QStringLiteral("other"), QStringLiteral("x")), 0);
  ASSERT_TRUE(waitUntil([&] { return listener->messages.size() >= 2; }));
  const Json event = Json::parse(listener->messages[1].toStdString());
  EXPECT_EQ(
      event,
      Json({{"type", "order.created"}, {"branch_id", "b-hall"}, {"data", {{"table_id", "t1"}}}}));

  // The control routes lie under the server's base address, outside the API path, so they need a
  // client of their own.
  WireClient control(server.baseUrl());
  const WireAnswer overWire =
      control.post("/__test/realtime/emit", Json{{"tenant", "demo"}, {"type", "config.changed"}});
  EXPECT_EQ(overWire.body["delivered"], 1);
  ASSERT_TRUE(waitUntil([&] { return listener->messages.size() >= 3; }));
  // An event for no particular branch still has the field, set to null.
  EXPECT_EQ(Json::parse(listener->messages[2].toStdString())["branch_id"], nullptr);
}

TEST_F(RealtimeHubTest, EventsReachOnlyThoseWhoseBranchesAndRightsShowThem) {
  struct Receiver {
    const char *email;
    const char *password;
    std::unique_ptr<Listener> listener;
  } receivers[] = {{"owner@demo.example", "owner-demo-pass", nullptr},
                   {"waiter@demo.example", "waiter-demo-pass", nullptr},
                   {"kitchen@demo.example", "kitchen-demo-pass", nullptr}};
  for (Receiver &r : receivers) {
    r.listener =
        std::make_unique<Listener>(socketUrl(ticketFor(signIn(r.email, r.password).access)));
    // Each socket must be greeted before the first event is sent, or it could be left out of the
    // counts.
    ASSERT_TRUE(waitUntil([&] { return !r.listener->messages.isEmpty(); })) << r.email;
  }
  // Owner, waiter and kitchen: the waiter and the kitchen work in the hall only.
  struct Case {
    // "heard" follows the order of the receivers above. The rows separate the two rules: the
    // terrace order is kept from the waiter by branch, while the review in the hall is kept from
    // them by rights.
    const char *type;
    std::optional<QString> branch;
    std::vector<bool> heard;
  } cases[] = {
      {"order.created", QStringLiteral("b-terrace"), {true, false, false}},
      {"order_item.prep_changed", QStringLiteral("b-hall"), {true, true, true}},
      {"review.created", QStringLiteral("b-hall"), {true, false, false}},
      {"staff.changed", std::nullopt, {true, false, false}},
      {"catalog.changed", std::nullopt, {true, true, true}},
  };
  int expected = 1;  // the greeting
  for (const Case &c : cases) {
    const int reached =
        server.realtime().emitEvent(QStringLiteral("demo"), QString::fromLatin1(c.type), c.branch);
    // For the hall's prep change all three values are true, so 3 sockets are expected; for the
    // review it is 1.
    EXPECT_EQ(reached, int(std::count(c.heard.begin(), c.heard.end(), true))) << c.type;
    // The owner hears every case, so the count ends at 1 + 5 = 6 messages.
    ++expected;
  }
  ASSERT_TRUE(waitUntil([&] { return receivers[0].listener->messages.size() == expected; }));
  // The wait above covers the owner only. This pause gives a message wrongly sent to the others
  // time to arrive and be seen.
  QTest::qWait(50);
  for (std::size_t i = 0; i < std::size(receivers); ++i) {
    QStringList heard;
    for (const Case &c : cases)
      if (c.heard[i]) heard << QString::fromLatin1(c.type);
    QStringList got;
    // Leaves out the greeting. The lists are compared whole, so the order of the events counts
    // too.
    for (const QString &text : receivers[i].listener->messages.mid(1))
      got << QString::fromStdString(Json::parse(text.toStdString())["type"].get<std::string>());
    EXPECT_EQ(got, heard) << receivers[i].email;
  }
}

TEST_F(RealtimeHubTest, UserSocketsCloseWithTheGivenCode) {
  auto listener = openWaiterSocket();
  EXPECT_EQ(server.realtime().closeUserSockets(QStringLiteral("u-waiter"), 4401,
                                               QStringLiteral("access revoked")),
            1);
  ASSERT_TRUE(waitUntil([&] { return listener->disconnected; }));
  EXPECT_EQ(int(listener->socket.closeCode()), 4401);
  // The server drops its side on its own time, possibly after the client has seen the close, so
  // this is waited for as well.
  EXPECT_TRUE(waitUntil([&] { return server.realtime().socketCount() == 0; }));
}

TEST_F(RealtimeHubTest, DropAllCutsEverySocketWithoutACloseFrame) {
  auto first = openWaiterSocket();
  auto second = openWaiterSocket();
  WireClient control(server.baseUrl());
  EXPECT_EQ(control.post("/__test/realtime/drop").body["dropped"], 2);
  ASSERT_TRUE(waitUntil([&] { return first->disconnected && second->disconnected; }));
  // A cut line must not look like an ended sign-in: 4401 is the code the tests below expect when
  // access is over.
  EXPECT_NE(int(first->socket.closeCode()), 4401);
}

TEST_F(RealtimeHubTest, EndingASignInClosesItsSocketsWith4401) {
  struct SignIn {
    Tokens tokens;
    std::unique_ptr<Listener> listener;
  };
  const auto open = [&](const std::string &email, const std::string &password) {
    // The local variable hides the fixture's method of the same name, hence the qualified call.
    // The listener stays at its heap address when the struct is returned, so its handlers remain
    // valid.
    SignIn signIn{DevServerFixture::signIn(email, password), nullptr};
    signIn.listener = std::make_unique<Listener>(socketUrl(ticketFor(signIn.tokens.access)));
    EXPECT_TRUE(waitUntil([&] { return !signIn.listener->messages.isEmpty(); }));
    return signIn;
  };
  const auto closedWith4401 = [](const SignIn &signIn) {
    // The close code is meaningful only after the disconnect, so the wait comes first.
    return waitUntil([&] { return signIn.listener->disconnected; }) &&
           int(signIn.listener->socket.closeCode()) == 4401;
  };
  SignIn first = open(kWaiterEmail, kWaiterPassword);
  // A second sign-in to the same account, to show that signing out ends one of them and disabling
  // the account reaches the other.
  SignIn second = open(kWaiterEmail, kWaiterPassword);
  SignIn kitchen = open("kitchen@demo.example", "kitchen-demo-pass");
  // A ticket fetched before the sign-out opens nothing after it.
  const QString spare = ticketFor(first.tokens.access);

  // The refresh token in the body picks out the sign-in to end; no access token is sent.
  EXPECT_EQ(
      api.post("/auth/logout", Json{{"refresh_token", first.tokens.refresh.toStdString()}}).status,
      204);
  EXPECT_TRUE(closedWith4401(first));
  EXPECT_FALSE(second.listener->disconnected) << "only that sign-in's sockets close";
  Listener late(socketUrl(spare));
  ASSERT_TRUE(waitUntil([&] { return late.settled(); }));
  // A ticket is bound to the sign-in it was fetched with and dies with it, even when unused.
  EXPECT_FALSE(late.connected);

  // Works on the account, so it closes the waiter's remaining sign-in and leaves the kitchen
  // alone.
  ASSERT_TRUE(server.auth().disableAccount(QString::fromStdString(kWaiterEmail)));
  EXPECT_TRUE(closedWith4401(second));
  EXPECT_FALSE(kitchen.listener->disconnected);
  ASSERT_TRUE(server.auth().deleteAccount(QStringLiteral("kitchen@demo.example")));
  EXPECT_TRUE(closedWith4401(kitchen));
}

TEST_F(RealtimeHubTest, ASessionEndedByAReusedExpiredOrResetSignInClosesItsSockets) {
  const auto openSocket = [&](const Tokens &tokens) {
    auto listener = std::make_unique<Listener>(socketUrl(ticketFor(tokens.access)));
    EXPECT_TRUE(waitUntil([&] { return !listener->messages.isEmpty(); }));
    return listener;
  };
  const auto closedWith4401 = [](const Listener &listener) {
    return waitUntil([&] { return listener.disconnected; }) &&
           int(listener.socket.closeCode()) == 4401;
  };
  const auto renew = [&](const QByteArray &refresh) {
    return api.post("/auth/refresh", Json{{"refresh_token", refresh.toStdString()}});
  };

  // A thief renews with a copied token; the owner's renewal with the same one ends it all.
  const Tokens stolen = signIn(kWaiterEmail, kWaiterPassword);
  // A renewal replaces the refresh token, so the copy in "stolen" is now a used one.
  const WireAnswer thief = renew(stolen.refresh);
  ASSERT_EQ(thief.status, 200) << thief.raw.toStdString();
  // Only the access token is needed to fetch a ticket, so the refresh token is left empty.
  auto thiefSocket = openSocket(
      {QByteArray::fromStdString(thief.body["session"]["access_token"].get<std::string>()), {}});
  // The second use of one token is refused and also ends the session it had been renewed into,
  // which closes a socket opened with the newer access token.
  EXPECT_EQ(renew(stolen.refresh).errorCode(), "invalid_session");
  EXPECT_TRUE(closedWith4401(*thiefSocket));

  // A sign-in not renewed within its lifetime: at its next renewal, or when the server sweeps.
  server.sessions().setRefreshTokenLifetime(std::chrono::milliseconds(300));
  const Tokens idle = signIn(kWaiterEmail, kWaiterPassword);
  const Tokens quiet = signIn("kitchen@demo.example", "kitchen-demo-pass");
  auto idleSocket = openSocket(idle);
  auto quietSocket = openSocket(quiet);
  // Longer than the 300 ms lifetime. It blocks the thread, so the server cannot act on the expiry
  // in the meantime.
  QThread::msleep(350);
  EXPECT_EQ(renew(idle.refresh).errorCode(), "invalid_session");
  EXPECT_TRUE(closedWith4401(*idleSocket));
  // This sign-in has expired too, yet running out closes nothing by itself: a renewal or a sweep
  // has to notice it.
  EXPECT_FALSE(quietSocket->disconnected);
  server.auth().sweepSessions();
  EXPECT_TRUE(closedWith4401(*quietSocket));
  EXPECT_EQ(renew(quiet.refresh).status, 401);

  // A password reset by a manager.
  server.sessions().setRefreshTokenLifetime(std::chrono::hours(1));
  // Signed in after the lifetime is raised again, so that the reset and not an expiry is what
  // closes the waiter's socket.
  const Tokens manager = signIn("manager@demo.example", "manager-demo-pass");
  auto resetSocket = openSocket(signIn(kWaiterEmail, kWaiterPassword));
  // The manager acts on the waiter's account by its id, and the waiter's running sign-in ends with
  // the old password.
  EXPECT_EQ(api.post("/staff/u-waiter/reset-password", std::nullopt, manager.access).status, 200);
  EXPECT_TRUE(closedWith4401(*resetSocket));
}

}  // namespace
