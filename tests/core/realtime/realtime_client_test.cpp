/*
 * Runs RealtimeClient against a server inside the test process: the client posts for a ticket,
 * opens a socket with it and reconnects with growing pauses after a loss. Tests cause the losses
 * through the server's faults, closes and drops, and observe the client through its signals and
 * the server's request log. Pauses are shortened by a scale, but reconnectScheduled reports them
 * unscaled, so expectations stay in real seconds. The static helpers for backoff, address and
 * frame reading are tested directly, and the last test goes through AuthNotifier instead of a bare
 * client.
 */
#include "core/realtime/realtime_client.h"
#include "core/api/api_test_support.h"
#include "core/auth/auth_notifier.h"
#include "core/state/state_scope.h"
#include "models/print_to.h"
#include "printers.h"
#include "run_task.h"
#include "sanitizer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

using api_testing::ApiFixture;
using testing_support::runTask;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

class RealtimeClientTest : public ApiFixture {
 protected:
  void SetUp() override {
    ApiFixture::SetUp();
    signInWaiter();
  }

  // Builds a client without the random part, so its pauses are exact, and records each status in
  // the fixture. The scale shortens healthyAfter as well: 30 s at 0.001 is 30 ms. The recording
  // lambda uses the fixture, so the client must not outlive it.
  std::unique_ptr<RealtimeClient> makeClient(double scale = 1.0,
                                             std::chrono::milliseconds healthyAfter = 30s) {
    RealtimeTiming timing;
    timing.scale = scale;
    timing.healthyAfter = healthyAfter;
    timing.jitter = [] { return 0; };
    auto client = std::make_unique<RealtimeClient>(*api, timing);
    QObject::connect(client.get(), &RealtimeClient::statusChanged, client.get(),
                     [this](RealtimeStatus status) { statuses.push_back(status); });
    return client;
  }
  // Each connection attempt asks for a ticket of its own, so this count is also the number of
  // attempts.
  qsizetype tickets() {
    return server.requestLog().count("POST", QStringLiteral("/realtime/ticket"));
  }
  // Looks at the latest status only, so it turns false again once a loss has been reported.
  bool connected() { return !statuses.empty() && statuses.back() == RealtimeStatus::connected; }

  std::vector<RealtimeStatus> statuses;
};

TEST_F(RealtimeClientTest, NormalCloseGoesOfflineAndAsksForANewTicketAfterOneSecond) {
  RealtimeTiming timing;  // the real pauses, random part included
  RealtimeClient client(*api, timing);
  QSignalSpy status(&client, &RealtimeClient::statusChanged);
  client.start();
  ASSERT_TRUE(waitUntil([&] { return server.realtime().socketCount() == 1; }));
  // The two statuses are connecting and connected; this wait makes index 2 below the first one
  // after the close.
  ASSERT_TRUE(waitUntil([&] { return status.count() == 2; }));

  QElapsedTimer clock;
  clock.start();
  server.realtime().closeUserSockets(QStringLiteral("u-waiter"), 1000);
  ASSERT_TRUE(waitUntil([&] { return tickets() == 2; }, 3s));
  const qint64 waited = clock.elapsed();

  // The first pause is 1000 ms plus a random part below 500 ms; the further 250 ms leave room for
  // timers and the request itself.
  EXPECT_GE(waited, 1000);
  EXPECT_LE(waited, 1500 + 250);
  EXPECT_EQ(status.at(2).at(0).value<RealtimeStatus>(), RealtimeStatus::offline);
}

TEST_F(RealtimeClientTest, BackoffDoublesUpToThirtySecondsAndStartsAgainAfterSuccess) {
  auto client = makeClient(0.001);
  QSignalSpy waits(client.get(), &RealtimeClient::reconnectScheduled);
  // Seven refused tickets give seven pauses: 1, 2, 4, 8 and 16 s, then 32 s cut to 30 s, and 30 s
  // again. The eighth request succeeds and connects.
  server.faults().failNext("POST", QStringLiteral("/realtime/ticket"), 500,
                           QStringLiteral("internal"), 7);
  client->start();
  ASSERT_TRUE(waitUntil([&] { return connected(); }));

  std::vector<qint64> seconds;
  for (const auto &call : waits)
    seconds.push_back(call.at(0).value<std::chrono::milliseconds>().count() / 1000);
  EXPECT_EQ(seconds, (std::vector<qint64>{1, 2, 4, 8, 16, 30, 30}));

  // Healthy for its 30 s (30 ms on this clock): the next failure starts again at 1 s.
  QTest::qWait(200);
  server.realtime().dropAll();
  ASSERT_TRUE(waitUntil([&] { return waits.count() == 8; }));
  EXPECT_EQ(waits.at(7).at(0).value<std::chrono::milliseconds>(), 1s);
}

TEST_F(RealtimeClientTest, ConnectionsThatOpenAndFailKeepTheBackoffGrowing) {
  // Healthy only after 1 s on this clock, far longer than the server lets a socket live.
  auto client = makeClient(0.001, 1000s);
  QSignalSpy waits(client.get(), &RealtimeClient::reconnectScheduled);
  // Each connection is dropped once the client has seen it open.
  QObject::connect(client.get(), &RealtimeClient::statusChanged, client.get(),
                   [this](RealtimeStatus status) {
                     if (status == RealtimeStatus::connected)
                       QTimer::singleShot(0, &server, [this] { server.realtime().dropAll(); });
                   });
  client->start();
  // The cycle of opening and dropping goes on by itself, so more than five pauses may have been
  // recorded; only the first five are compared.
  ASSERT_TRUE(waitUntil([&] { return waits.count() >= 5; }, 10s));
  std::vector<qint64> seconds;
  for (qsizetype i = 0; i < 5; ++i)
    seconds.push_back(waits.at(i).at(0).value<std::chrono::milliseconds>().count() / 1000);
  EXPECT_EQ(seconds, (std::vector<qint64>{1, 2, 4, 8, 16}));
}

// The high-water mark of this process's resident memory in KiB.
qint64 peakResidentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QRegularExpression peak(QStringLiteral("^VmHWM:\\s+(\\d+) kB"),
                                QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = peak.match(QString::fromLatin1(status.readAll()));
  return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

TEST_F(RealtimeClientTest, HugeMessageIsRefusedAsItArrivesAndTheChannelReconnects) {
  // The message is 300 MiB against an allowed growth of 200 MiB, so holding all of it would show.
  // The second case sends it as 1200 frames of 256 KiB, which a limit on single frames alone would
  // let through.
  constexpr qint64 kMessage = 300LL * 1024 * 1024;
  const struct {
    const char *name;
    qint64 frame;
  } cases[] = {{"one frame", kMessage}, {"many small frames", 256 * 1024}};
  auto client = makeClient(0.01);
  QSignalSpy waits(client.get(), &RealtimeClient::reconnectScheduled);
  client->start();
  ASSERT_TRUE(waitUntil([&] { return connected(); }));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const qint64 peakBefore = peakResidentKiB();
    const qsizetype waited = waits.count();
    server.floodNextRealtimeSocket(kMessage, c.frame);
    server.realtime().dropAll();
    // The flooded connection opens, is refused and closed; the next one is the hub's again.
    ASSERT_TRUE(waitUntil([&] { return waits.count() >= waited + 2 && connected(); }, 20s));
    EXPECT_EQ(server.realtime().socketCount(), 1);
    // The sanitizer's own bookkeeping adds to resident memory, so the bound is checked only
    // without it.
    if (!underAddressSanitizer()) {
      EXPECT_LT(peakResidentKiB() - peakBefore, 200 * 1024) << "KiB";
    }
  }
  // The first attempt after the refusal waits more than the one before it: the failed
  // connection did not count as a success.
  EXPECT_GT(waits.back().at(0).value<std::chrono::milliseconds>(), 1s);
}

// The arguments are the number of earlier failures and the random milliseconds: 0 and 499 give
// 1000 + 499 = 1499 ms, 4 gives 16 s, and 5 would give 32 s but is capped at 30 s. Doubling 64 or
// 100000 times would overflow 64 bits, so the cap must hold without computing the full power.
TEST(RealtimeBackoffTest, LongOutagesStayAtThirtySeconds) {
  EXPECT_EQ(RealtimeClient::backoff(0, 499), 1499ms);
  EXPECT_EQ(RealtimeClient::backoff(4, 0), 16s);
  EXPECT_EQ(RealtimeClient::backoff(5, 0), 30s);
  EXPECT_EQ(RealtimeClient::backoff(64, 0), 30s);
  EXPECT_EQ(RealtimeClient::backoff(100000, 0), 30s);
}

// Close code 4401 is final, unlike a normal close: the callback runs once, the client turns
// inactive, and neither an offline status nor another ticket request follows.
TEST_F(RealtimeClientTest, AccessRevokedStopsWithoutStatusOrNewAttempt) {
  auto client = makeClient(0.001);
  int revoked = 0;
  client->setOnAccessRevoked([&] { ++revoked; });
  client->start();
  ASSERT_TRUE(waitUntil([&] { return connected(); }));
  const auto seen = statuses.size();

  server.realtime().closeUserSockets(QStringLiteral("u-waiter"), 4401);
  ASSERT_TRUE(waitUntil([&] { return revoked == 1; }));
  // At this scale the first pause would be 1 ms, so 100 ms is ample time for an unwanted attempt
  // to show.
  QTest::qWait(100);

  EXPECT_EQ(statuses.size(), seen);
  EXPECT_EQ(tickets(), 1);
  EXPECT_FALSE(client->active());
}

TEST_F(RealtimeClientTest, SignOutDuringTheTicketRequestOpensNoSocket) {
  auto client = makeClient(0.001);
  // The ticket's answer is held back for 200 ms so that disconnect() falls into the request. The
  // 400 ms wait below outlasts the answer, which must then be ignored.
  server.faults().delay("POST", QStringLiteral("/realtime/ticket"), 200ms, 1);
  client->start();
  ASSERT_TRUE(waitUntil([&] { return tickets() == 1; }));
  runTask(client->disconnect());
  QTest::qWait(400);
  EXPECT_EQ(server.realtime().socketCount(), 0);
  EXPECT_EQ(statuses, (std::vector<RealtimeStatus>{RealtimeStatus::connecting}));
}

TEST_F(RealtimeClientTest, TwoStartsOpenOneConnection) {
  auto client = makeClient();
  client->start();
  client->start();
  ASSERT_TRUE(waitUntil([&] { return connected(); }));
  // Leaves time for a second ticket request or socket, if the second start() had caused one.
  QTest::qWait(50);
  EXPECT_EQ(server.realtime().socketCount(), 1);
  EXPECT_EQ(tickets(), 1);
}

TEST_F(RealtimeClientTest, EventsArePublishedGreetingsAndMalformedFramesAreNot) {
  auto client = makeClient();
  std::vector<RealtimeEvent> events;
  QObject::connect(client.get(), &RealtimeClient::eventReceived, client.get(),
                   [&](const RealtimeEvent &event) { events.push_back(event); });
  client->start();
  ASSERT_TRUE(waitUntil([&] { return connected(); }));
  // The greeting goes out first on the same socket. Once order.created has arrived the greeting
  // has been handled too, so exactly one event proves that it was not published.
  server.realtime().emitEvent(QStringLiteral("demo"), QStringLiteral("hello"));
  server.realtime().emitEvent(QStringLiteral("demo"), QStringLiteral("order.created"),
                              QStringLiteral("b-hall"), Json{{"table_id", "t1"}});
  ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, "order.created");
  EXPECT_EQ(events[0].branchId, QStringLiteral("b-hall"));
  EXPECT_EQ(events[0].data, (Json{{"table_id", "t1"}}));
}

// Refused are the greeting, JSON that is not an object, plain text, a type that is not a string
// and data that is not an object. Missing data is accepted and becomes an empty object.
TEST(RealtimeEventTest, ReadingOfFrames) {
  EXPECT_FALSE(RealtimeEvent::fromMessage(QStringLiteral(R"({"type":"hello"})")));
  EXPECT_FALSE(RealtimeEvent::fromMessage(QStringLiteral(R"([1,2])")));
  EXPECT_FALSE(RealtimeEvent::fromMessage(QStringLiteral("plain text")));
  EXPECT_FALSE(RealtimeEvent::fromMessage(QStringLiteral(R"({"type":1})")));
  EXPECT_FALSE(RealtimeEvent::fromMessage(QStringLiteral(R"({"type":"x","data":[]})")));
  // Data nested a hundred thousand deep would overflow the stack when the event is copied.
  EXPECT_FALSE(RealtimeEvent::fromMessage(QStringLiteral(R"({"type":"x","data":{"a":)") +
                                          QString(100000, u'[') + QString(100000, u']') +
                                          QStringLiteral("}}")));
  const auto event =
      RealtimeEvent::fromMessage(QStringLiteral(R"({"type":"order.created","branch_id":"b1"})"));
  ASSERT_TRUE(event);
  EXPECT_EQ(event->branchId, QStringLiteral("b1"));
  EXPECT_EQ(event->data, Json::object());
}

// https becomes wss and http becomes ws, with port and base path kept. The plus must be sent as
// %2B because a bare one in a query is often read as a space.
TEST(RealtimeUrlTest, SchemeFollowsTheApiAndTheTicketIsEncoded) {
  EXPECT_EQ(RealtimeClient::realtimeUrl(QUrl(QStringLiteral("https://api.example:8443/v1")),
                                        QStringLiteral("a+b/c"))
                .toEncoded(),
            "wss://api.example:8443/v1/realtime/ws?ticket=a%2Bb%2Fc");
  EXPECT_EQ(RealtimeClient::realtimeUrl(QUrl(QStringLiteral("http://127.0.0.1:8787/v1")),
                                        QStringLiteral("t"))
                .toEncoded(),
            "ws://127.0.0.1:8787/v1/realtime/ws?ticket=t");
}

// The sign-in starts the channel, and a close with 4401 ends the sign-in.
TEST(RealtimeSignInTest, AccessRevokedSignsOutWithItsNotice) {
  DevServer server{DevServerOptions::forTests()};
  ASSERT_NE(server.start(), 0);
  // Declared after the server, so the scope and its client are destroyed while the server still
  // exists.
  StateScope scope;
  TokenStore &tokens = scope.override<TokenStore>(api_testing::isolatedTokenStore());
  scope.override<ApiClient>(std::make_unique<ApiClient>(tokens, api_testing::optionsFor(server)));
  // Read only after both overrides, so the notifier is built on the isolated store and the client
  // of this server.
  AuthNotifier &auth = scope.read<AuthNotifier>();
  // Restoring an earlier session must finish first, or its result could cross with the login's.
  runTask(auth.restored());
  ASSERT_EQ(runTask(auth.login(QStringLiteral("demo"), QStringLiteral("waiter@demo.example"),
                               QStringLiteral("waiter-demo-pass"))),
            std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return server.realtime().socketCount() == 1; }));

  server.realtime().closeUserSockets(QStringLiteral("u-waiter"), 4401);
  ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<AuthSignedOut>(auth.value()); }));
  EXPECT_EQ(auth.value(),
            AuthState(AuthSignedOut({QStringLiteral("demo"), QStringLiteral("access_revoked")})));
  // The stored token has to go as well, or the next start could restore the revoked session.
  EXPECT_EQ(runTask(tokens.readRefreshToken()), std::nullopt);
  QTest::qWait(100);
  // The one ticket is from the sign-in; the revoked channel did not ask for another.
  EXPECT_EQ(server.requestLog().count("POST", QStringLiteral("/realtime/ticket")), 1);
}

}  // namespace
