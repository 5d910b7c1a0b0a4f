/*
 * Checks the dev server's means of provoking failures: planted faults, delays, dropped or cut
 * answers, the request log and the reset. Faults are planted either directly on the server object
 * or over HTTP through the control paths, and ordinary requests then show their effect. Many cases
 * send the same request again afterwards, to prove that a fault has run out or that the first
 * request took effect despite its answer. Cases on elapsed time compare it with a delay of 400 ms,
 * far longer than a local answer should take.
 */
#include "dev_server_fixture.h"
#include "raw_connection.h"

#include <QElapsedTimer>

namespace {

class TestControlTest : public DevServerFixture {
 protected:
  // A second client, based at the server's root, because the control paths lie outside the
  // versioned API that the other client addresses.
  WireClient control;
  void SetUp() override {
    // The server must be up before its address can be read.
    DevServerFixture::SetUp();
    control.setBase(server.baseUrl());
  }
};

TEST_F(TestControlTest, FailNextAnswersTheFaultNTimesThenRunsTheRequest) {
  server.faults().failNext("POST", "/auth/login", 503, "maintenance", 2);
  for (int i = 0; i < 2; ++i) {
    const WireAnswer answer = api.post("/auth/login", loginBody(kWaiterEmail, kWaiterPassword));
    EXPECT_EQ(answer.status, 503);
    EXPECT_EQ(answer.errorCode(), "maintenance");
    EXPECT_TRUE(answer.body["error"]["details"].is_object());
  }
  // The two planted answers are used up, so the third request reaches the real handler.
  EXPECT_EQ(api.post("/auth/login", loginBody(kWaiterEmail, kWaiterPassword)).status, 200);
}

TEST_F(TestControlTest, FaultPatternsMatchMethodAndSegments) {
  // The star stands for any method and for one path segment here, and a count of -1 keeps the
  // fault until it is cleared. Both languages are therefore hit, while the config path is not.
  server.faults().failNext("*", "/app/translations/*", 500, "boom", -1);
  EXPECT_EQ(api.get("/app/translations/en").status, 500);
  EXPECT_EQ(api.get("/app/translations/tr").status, 500);
  EXPECT_EQ(api.get("/app/config").status, 200);
  // The path fits but the method does not, so the GET below must pass untouched.
  server.faults().failNext("DELETE", "/app/config", 500, "boom");
  EXPECT_EQ(api.get("/app/config").status, 200);
  server.faults().clear();
  EXPECT_EQ(api.get("/app/translations/en").status, 200);
}

TEST_F(TestControlTest, DelayHoldsTheAnswer) {
  server.faults().delay("GET", "/app/config", std::chrono::milliseconds(400), 1);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(api.get("/app/config").status, 200);
  // Only the first request is held; the second, timed afresh, must come back sooner.
  EXPECT_GE(clock.elapsed(), 400);
  clock.restart();
  EXPECT_EQ(api.get("/app/config").status, 200);
  EXPECT_LT(clock.elapsed(), 400);
}

TEST_F(TestControlTest, DelayEveryHoldsOnlyEachNthMatchUntilCleared) {
  server.faults().delayEvery("GET", "/app/*", 3, std::chrono::milliseconds(400));
  std::vector<bool> held;
  for (int i = 0; i < 6; ++i) {
    // Requests that do not match do not count towards the n-th.
    EXPECT_EQ(api.post("/auth/login", loginBody(kWaiterEmail, kWaiterPassword)).status, 200);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(api.get("/app/config").status, 200);
    held.push_back(clock.elapsed() >= 400);
  }
  // Six matching requests with every third held: the third and the sixth. If the sign-ins between
  // them counted as well, other positions would be slow.
  EXPECT_EQ(held, (std::vector<bool>{false, false, true, false, false, true}));

  // Removes the first rule, whose own count would otherwise hold some of the requests below.
  server.faults().clear();
  // The same rule planted over HTTP, now with every second match: of four requests, the second and
  // the fourth are held.
  const WireAnswer set =
      control.post("/__test/faults/delay",
                   Json{{"method", "GET"}, {"path", "/app/config"}, {"ms", 400}, {"every", 2}});
  EXPECT_EQ(set.status, 200);
  std::vector<bool> overWire;
  for (int i = 0; i < 4; ++i) {
    QElapsedTimer clock;
    clock.start();
    api.get("/app/config");
    overWire.push_back(clock.elapsed() >= 400);
  }
  EXPECT_EQ(overWire, (std::vector<bool>{false, true, false, true}));
}

TEST_F(TestControlTest, DropAfterCommitRunsTheRequestButNeverAnswers) {
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  // Qt's HTTP stack resends a request whose connection closed before any answer, so the drop
  // stays until cleared; only the first attempt can spend the token.
  server.faults().dropAfterCommit("POST", "/auth/refresh", -1);
  const WireAnswer lost =
      api.post("/auth/refresh", Json{{"refresh_token", tokens.refresh.toStdString()}});
  // At least one, not exactly one, because the HTTP stack may have sent the request again.
  EXPECT_GE(server.requestLog().count("POST", "/auth/refresh"), 1);
  // Cleared before the next refresh, whose answer would otherwise be dropped as well.
  server.faults().clear();
  // Zero means that no HTTP status was received, so the loss shows as a network error.
  EXPECT_EQ(lost.status, 0);
  EXPECT_NE(lost.error, QNetworkReply::NoError);
  // The renewal happened: the token it spent is refused now.
  const WireAnswer reused =
      api.post("/auth/refresh", Json{{"refresh_token", tokens.refresh.toStdString()}});
  EXPECT_EQ(reused.errorCode(), "invalid_session");
}

TEST_F(TestControlTest, AnswerAfterCommitRunsTheRequestThenAnswersTheFault) {
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  const Json refresh{{"refresh_token", tokens.refresh.toStdString()}};
  // Planted without a count, so it applies once. The second refresh with the same body gets the
  // server's own answer.
  server.faults().answerAfterCommit("POST", "/auth/refresh",
                                    HttpReply::error(502, QStringLiteral("bad_gateway")));
  const WireAnswer gateway = api.post("/auth/refresh", refresh);
  EXPECT_EQ(gateway.status, 502);
  EXPECT_EQ(gateway.errorCode(), "bad_gateway");
  // The renewal happened behind the gateway's error: the token it spent is refused now.
  EXPECT_EQ(api.post("/auth/refresh", refresh).errorCode(), "invalid_session");

  // The raw form sends its bytes unchanged under a JSON content type, which gives a client a
  // success it cannot parse.
  server.faults().answerAfterCommit("GET", "/app/config",
                                    HttpReply::raw(200, "application/json", "<html>"));
  const WireAnswer garbled = api.get("/app/config");
  EXPECT_EQ(garbled.status, 200);
  EXPECT_EQ(garbled.raw, "<html>");
  EXPECT_EQ(api.get("/app/config").status, 200) << "once only";
  EXPECT_TRUE(api.get("/app/config").body.is_object());
}

TEST_F(TestControlTest, CutAnswerSendsItsHeadAndFirstBytesThenStallsAndCloses) {
  // Fetched before the fault is planted, since the fault serves one request only and this one
  // would use it up.
  const Json whole = api.get("/app/config").body;
  const QByteArray wholeBytes = QByteArray::fromStdString(whole.dump());
  server.faults().cutAnswer("GET", "/app/config", 10, std::chrono::milliseconds(400));
  // A bare connection exposes the bytes that have arrived so far, which an HTTP client would not
  // hand over for an unfinished answer.
  RawConnection connection(server.port());
  connection.send(RawConnection::request("GET", "/v1/app/config"));
  QElapsedTimer clock;
  clock.start();
  // The wait of 200 ms ends well inside the stall of 400 ms, so the connection is still open and
  // the answer still incomplete.
  ASSERT_FALSE(connection.next(std::chrono::milliseconds(200))) << "the answer is not whole";
  EXPECT_TRUE(connection.pending().startsWith("HTTP/1.1 200"));
  // The head announces the whole body; only its first bytes follow.
  EXPECT_TRUE(connection.pending().contains("\r\n\r\n" + wholeBytes.left(10)));
  // Ten bytes are there and eleven are not, which fixes the cut exactly. The same check after
  // closing shows that the stall was not followed by more of the body.
  EXPECT_FALSE(connection.pending().contains(wholeBytes.left(11)));
  ASSERT_TRUE(connection.waitClosed());
  EXPECT_GE(clock.elapsed(), 400);
  EXPECT_FALSE(connection.pending().contains(wholeBytes.left(11)));
  EXPECT_EQ(api.get("/app/config").body, whole) << "once only";
}

TEST_F(TestControlTest, RequestLogKeepsWhatWasSentInOrder) {
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  api.get("/app/config?platform=windows&version=0.1.0", tokens.access);

  const auto &entries = server.requestLog().entries();
  // The sign-in made one request and the config call the other; the indexes below rest on that
  // order.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].method, "POST");
  EXPECT_EQ(entries[0].path, "/v1/auth/login");
  EXPECT_EQ(entries[0].body["tenant"], "demo");
  EXPECT_EQ(entries[1].path, "/v1/app/config");
  // The query is kept apart from the path, which is logged without it.
  EXPECT_EQ(entries[1].query.queryItemValue("platform"), "windows");
  EXPECT_EQ(entries[1].header("authorization"), "Bearer " + tokens.access);
  // The pattern leaves out the version prefix that the logged path carries.
  EXPECT_EQ(server.requestLog().count("GET", "/app/*"), 1);

  const WireAnswer overWire = control.get("/__test/requests");
  ASSERT_EQ(overWire.status, 200);
  EXPECT_EQ(overWire.body["requests"].size(), 2u) << "control calls are not logged";
  EXPECT_EQ(overWire.body["requests"][1]["query"]["version"], "0.1.0");
  control.send("DELETE", "/__test/requests");
  EXPECT_TRUE(server.requestLog().entries().empty());
}

TEST_F(TestControlTest, ControlPathsSteerTheServerOverHttp) {
  // Planted before the sign-in, which passes because the fault names another path.
  EXPECT_EQ(control
                .post("/__test/faults/fail", Json{{"method", "GET"},
                                                  {"path", "/me"},
                                                  {"status", 401},
                                                  {"code", "invalid_session"},
                                                  {"times", 1}})
                .status,
            200);
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  EXPECT_EQ(api.get("/me", tokens.access).errorCode(), "invalid_session");
  // The token was good all along: once the single fault is spent, it is accepted.
  EXPECT_EQ(api.get("/me", tokens.access).status, 200);

  // Applies to tokens issued from now on, so a new sign-in is needed. With a lifetime of zero its
  // token has expired by the time it is used, and the code differs from that of the planted fault.
  EXPECT_EQ(control.send("PUT", "/__test/token-lifetime", Json{{"seconds", 0}}).status, 200);
  const Tokens shortLived = signIn(kWaiterEmail, kWaiterPassword);
  EXPECT_EQ(api.get("/me", shortLived.access).errorCode(), "unauthorized");

  EXPECT_EQ(control.post("/__test/faults/fail", Json{{"path", "/me"}}).status, 400)
      << "a fault needs its code";

  // A 200 whose bytes are not what the path promises, once.
  EXPECT_EQ(control
                .post("/__test/faults/raw",
                      Json{{"method", "GET"}, {"path", "/app/config"}, {"body", "<html>"}})
                .status,
            200);
  const WireAnswer garbled = api.get("/app/config");
  EXPECT_EQ(garbled.status, 200);
  EXPECT_EQ(garbled.raw, "<html>");
  EXPECT_TRUE(api.get("/app/config").body.is_object());
  EXPECT_EQ(control.post("/__test/faults/raw", Json{{"path", "/app/config"}}).status, 400)
      << "a raw answer needs its body";
}

TEST_F(TestControlTest, ResetReseedsAndForgetsSessions) {
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  // Changes something that only a fresh seed can undo, so the last sign-in proves the reseeding
  // and not merely the loss of sessions.
  const Json change = {{"current_password", kWaiterPassword}, {"new_password", "brand-new-pass"}};
  ASSERT_EQ(api.post("/auth/change-password", change, tokens.access).status, 200);

  EXPECT_EQ(control.post("/__test/reset").status, 200);
  // The token came from before the reset, and its session went with the old state.
  EXPECT_EQ(api.get("/me", tokens.access).status, 401);
  EXPECT_EQ(api.post("/auth/login", loginBody(kWaiterEmail, kWaiterPassword)).status, 200);
}

TEST(TestControlOff, ControlPathsDoNotExistWithoutTheOptionNorDoesTheLog) {
  // Built with default options, unlike the servers set up for tests.
  DevServer demo;
  ASSERT_NE(demo.start(), 0);
  WireClient client(demo.baseUrl());
  EXPECT_EQ(client.get("/__test/requests").status, 404);
  EXPECT_EQ(client.post("/__test/reset").status, 404);
  // An ordinary request that a server with logging would record; it gives the size check below
  // something to miss.
  client.post("/v1/auth/login",
              Json{{"tenant", "demo"}, {"email", kWaiterEmail}, {"password", kWaiterPassword}});
  EXPECT_EQ(demo.requestLog().size(), 0);
}

TEST(RequestLogBounds, TheLogIsARingOfTheLatestRequests) {
  DevServerOptions options = DevServerOptions::forTests();
  // At most three entries and 64 KiB in total; whichever bound is reached first pushes out the
  // oldest.
  options.requestLog = {3, 64 * 1024};
  DevServer server(options);
  ASSERT_NE(server.start(), 0);
  WireClient api(server.apiUrl());
  // Four requests for three places, so the first is dropped. Paths the server does not know are
  // logged like the others.
  for (const char *path : {"/app/config", "/one", "/two", "/three"}) api.get(path);
  std::vector<QString> paths;
  for (const auto &entry : server.requestLog().entries()) paths.push_back(entry.path);
  EXPECT_EQ(paths, (std::vector<QString>{"/v1/one", "/v1/two", "/v1/three"}));

  // Large bodies count by their size, so a few of them push the rest out.
  const Json bulky = {{"tenant", std::string(30 * 1024, 'x')}};
  // Each body is about 30 KiB: two make 60 and fit, three would make 90 and pass the bound of 64.
  // At most two can stay, although the bound on entries would allow three.
  for (int i = 0; i < 3; ++i) api.post("/auth/login", bulky);
  EXPECT_LE(server.requestLog().size(), 2);
  // What gives way is the oldest, so the latest request is still there.
  EXPECT_EQ(server.requestLog().entries().back().path, "/v1/auth/login");
}

TEST_F(TestControlTest, RequestLogKeepsNoSecretInTheClear) {
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  api.post("/auth/refresh", Json{{"refresh_token", tokens.refresh.toStdString()}});
  // Only the header matters here; the request is logged whatever its answer.
  api.get("/me", tokens.access);

  const WireAnswer overWire = control.get("/__test/requests");
  // The whole answer is searched as text, so a secret would be found in a body, a header or
  // anywhere else.
  const std::string shown = overWire.raw.toStdString();
  for (const std::string &secret :
       {kWaiterPassword, tokens.refresh.toStdString(), tokens.access.toStdString()})
    EXPECT_EQ(shown.find(secret), std::string::npos) << secret;
  const Json &requests = overWire.body["requests"];
  // The indexes follow the order of sending: sign-in, refresh, then the profile. The secret is
  // replaced but its key stays, and a harmless field such as the email is shown as sent.
  EXPECT_EQ(requests[0]["body"]["password"], "[redacted]");
  EXPECT_EQ(requests[0]["body"]["email"], kWaiterEmail);
  EXPECT_EQ(requests[2]["headers"]["authorization"], "[redacted]");

  // In-process tests still read what the client sent.
  const auto entries = server.requestLog().entries();
  EXPECT_EQ(entries[0].body["password"], kWaiterPassword);
  EXPECT_EQ(entries[1].body["refresh_token"], tokens.refresh.toStdString());
  EXPECT_EQ(entries[2].header("authorization"), "Bearer " + tokens.access);
}

}  // namespace
