/*
 * Tests the server's HTTP layer mostly over raw sockets, because a normal client would not send
 * broken framing, half a request or two requests at once. Each test writes bytes through a
 * RawConnection, reads the parsed answer, and checks status, error code and whether the connection
 * stays open. Limits on size, nesting and time are covered, as are chunked bodies and keep-alive.
 * The last test goes through the ordinary client and a WebSocket, to look at what debug logging
 * prints.
 */
#include "dev_server_fixture.h"
#include "raw_connection.h"

#include <QLoggingCategory>
#include <QUrlQuery>
#include <QWebSocket>

#include "run_task.h"

using testing_support::waitUntil;
using nlohmann::literals::operator""_json_pointer;

namespace {

class HttpFrontTest : public DevServerFixture {
 protected:
  RawConnection connect() { return RawConnection(server.port()); }
  // The answer to one request on a connection of its own.
  std::optional<RawAnswer> ask(const QByteArray &bytes) {
    RawConnection connection = connect();
    connection.send(bytes);
    return connection.next();
  }
  // Uses a new connection, so it shows that the server as a whole survived and not just the socket
  // under test.
  bool serverStillAnswers() {
    const auto answer = ask(RawConnection::request("GET", "/v1/app/config"));
    return answer && answer->status == 200;
  }
};

TEST_F(HttpFrontTest, DeepAndOversizedBodiesAreRefusedBeforeTheyAreRead) {
  const QByteArray deep = QByteArray(100'000, '[') + QByteArray(100'000, ']');
  // A real route, an unknown one and a control route give the same refusal, so the depth check
  // does not depend on where the request is going.
  for (const QByteArray path : {"/v1/auth/login", "/v1/nothing/here", "/__test/config"}) {
    SCOPED_TRACE(path.toStdString());
    const auto answer = ask(RawConnection::request("POST", path, deep));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400);
    EXPECT_EQ(answer->errorCode(), "json_too_deep");
  }
  // Strings do not nest.
  const QByteArray brackets = R"({"tenant":")" + QByteArray(1000, '[') + R"("})";
  EXPECT_EQ(ask(RawConnection::request("POST", "/v1/auth/login", brackets))->errorCode(),
            "missing_fields");

  // Up to the bound a body is read; one byte more is refused from its Content-Length alone.
  const qint64 bound = DevServerOptions().http.maxBodyBytes;
  // The JSON around the padding takes 13 bytes, so atBound has bound - 7 bytes and the next line
  // fills it up with seven spaces, which JSON allows after the value.
  const QByteArray padding = QByteArray(bound - 20, 'x');
  const QByteArray atBound = R"({"tenant":")" + padding + R"("})";
  const QByteArray exact = atBound + QByteArray(bound - atBound.size(), ' ');
  ASSERT_EQ(exact.size(), bound);
  // The 400 comes from the content, which lacks fields; a body judged too large would give 413.
  EXPECT_EQ(ask(RawConnection::request("POST", "/v1/auth/login", exact))->status, 400);
  const auto tooLarge = ask(RawConnection::request("POST", "/v1/auth/login", exact + " "));
  ASSERT_TRUE(tooLarge);
  EXPECT_EQ(tooLarge->status, 413);
  EXPECT_EQ(tooLarge->errorCode(), "payload_too_large");
  EXPECT_EQ(tooLarge->header("connection"), "close");

  // A chunked body is counted as it comes.
  RawConnection chunked = connect();
  chunked.send(
      "POST /v1/auth/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
      "Transfer-Encoding: chunked\r\n\r\n");
  // Chunk sizes are hexadecimal: 10000 is 65536 bytes, and twenty chunks make 1310720. The closing
  // zero-size chunk is never sent, so the refusal has to come from the running count and not from
  // the end of the body.
  for (int i = 0; i < 20; ++i) chunked.send("10000\r\n" + QByteArray(0x10000, ' ') + "\r\n");
  const auto refused = chunked.next();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 413) << refused->body.toStdString();
  EXPECT_TRUE(chunked.waitClosed());
  EXPECT_TRUE(serverStillAnswers());
}

TEST_F(HttpFrontTest, ApiBodiesAreJsonWellFormedAndOfTheRightShape) {
  struct Case {
    QByteArray request;
    int status;
    std::string code;
  };
  // Well-formed but with a wrong password: a 401 invalid_credentials therefore proves that the
  // body passed the type, syntax and shape checks.
  const QByteArray wrong = R"({"tenant":"demo","email":"a@b.c","password":"wrong-one"})";
  const std::vector<Case> cases = {
      {RawConnection::request("POST", "/v1/auth/login", wrong), 401, "invalid_credentials"},
      {RawConnection::request("POST", "/v1/auth/login", wrong,
                              "Content-Type: Application/JSON; charset=utf-8\r\n"),
       401, "invalid_credentials"},
      {RawConnection::request("POST", "/v1/auth/login", wrong, "Content-Type: text/plain\r\n"), 415,
       "unsupported_media_type"},
      {"POST /v1/auth/login HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}", 415,
       "unsupported_media_type"},
      {RawConnection::request("POST", "/v1/auth/login", R"({"tenant": "demo",)"), 400,
       "invalid_json"},
      {RawConnection::request("POST", "/v1/auth/login", "[1, 2]"), 400, "invalid_body"},
      {RawConnection::request("POST", "/v1/auth/login",
                              R"({"tenant":"demo","email":["a@b.c"],"password":"x"})"),
       400, "invalid_type"},
      // No body at all needs no type.
      {RawConnection::request("POST", "/v1/auth/login"), 400, "missing_fields"},
      {RawConnection::request("DELETE", "/v1/adjustments/adj-1"), 401, "unauthorized"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.request.left(120).toStdString());
    const auto answer = ask(c.request);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
    EXPECT_EQ(answer->errorCode(), c.code);
  }
  const auto typed = ask(RawConnection::request("POST", "/v1/auth/login",
                                                R"({"tenant":"demo","email":5,"password":"x"})"));
  // The details name the offending field and the type it should have.
  EXPECT_EQ(typed->json["error"]["details"], Json({{"field", "email"}, {"expected", "text"}}));
}

// If two readers disagree on where a body ends, leftover bytes can pass for the next request. Each
// of these heads must therefore be refused and its connection closed, not reused.
TEST_F(HttpFrontTest, FramingThatCouldBeReadTwoWaysIsRefused) {
  struct Case {
    // Holds the head without its final blank line; the sending loop adds the content type, the
    // blank line and a two-byte body.
    QByteArray head;
    int status;
  };
  const QByteArray start = "POST /v1/auth/login HTTP/1.1\r\nHost: x\r\n";
  // Most rows expect 400. A transfer coding the server does not support gives 501, and an HTTP
  // version it does not speak gives 505.
  const std::vector<Case> cases = {
      {start + "Content-Length: 2, 3\r\n", 400},
      {start + "Content-Length: 2\r\nContent-Length: 3\r\n", 400},
      {start + "Content-Length: -2\r\n", 400},
      {start + "Content-Length: +2\r\n", 400},
      {start + "Content-Length: 0x2\r\n", 400},
      {start + "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n", 400},
      {start + "Transfer-Encoding: gzip\r\n", 501},
      {start + "Content-Length : 2\r\n", 400},
      {start + " Content-Length: 2\r\n", 400},
      {"POST /v1/auth/login HTTP/1.1\r\nContent-Length: 2\r\n", 400},  // no Host
      {"POST /v1/auth/login HTTP/2.0\r\nHost: x\r\n", 505},
      {"POST v1/auth/login HTTP/1.1\r\nHost: x\r\n", 400},
  };
  // All at once: each refusal lingers a moment before it closes.
  std::vector<std::unique_ptr<RawConnection>> connections;
  for (const Case &c : cases) {
    connections.push_back(std::make_unique<RawConnection>(server.port()));
    connections.back()->send(c.head + "Content-Type: application/json\r\n\r\n{}");
  }
  // Answers are collected only after all requests are out, so the waits for closing overlap
  // instead of adding up.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].head.toStdString());
    const auto answer = connections[i]->next();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, cases[i].status);
    EXPECT_EQ(answer->header("connection"), "close");
    EXPECT_TRUE(connections[i]->waitClosed());
  }
  // Repeating one length is still one length.
  RawConnection same = connect();
  same.send(start + "Content-Length: 2, 2\r\nContent-Type: application/json\r\n\r\n{}");
  EXPECT_EQ(same.next()->errorCode(), "missing_fields");
}

TEST_F(HttpFrontTest, ConnectionsAreKeptOrClosedAsTheCallerAsks) {
  // Kept alive by default, two requests sent at once are answered in order.
  RawConnection kept = connect();
  // Both requests leave in one write, so the second must stay buffered until the first is
  // answered. The 401 belongs to the unknown path, requested without a token.
  kept.send(RawConnection::request("GET", "/v1/app/config") +
            RawConnection::request("GET", "/v1/nothing"));
  const auto first = kept.next();
  const auto second = kept.next();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->status, 200);
  EXPECT_EQ(second->status, 401);
  EXPECT_TRUE(kept.isOpen());

  struct Case {
    QByteArray request;
    bool closes;
  };
  // HTTP/1.1 keeps the connection unless told to close, HTTP/1.0 closes unless told to keep it.
  // The 1.0 requests also show that Host is not required there.
  const std::vector<Case> cases = {
      {"GET /v1/app/config HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", true},
      {"GET /v1/app/config HTTP/1.0\r\n\r\n", true},
      {"GET /v1/app/config HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", false},
      {"GET /v1/app/config HTTP/1.1\r\nHost: x\r\nConnection: keep-alive\r\n\r\n", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.request.toStdString());
    RawConnection connection = connect();
    connection.send(c.request);
    const auto answer = connection.next();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    if (c.closes) {
      EXPECT_EQ(answer->header("connection"), "close");
      EXPECT_TRUE(connection.waitClosed());
    } else {
      // An open socket alone proves little, so a second request has to be answered on it.
      connection.send(c.request);
      EXPECT_EQ(connection.next()->status, 200);
    }
  }

  // A chunked body and one announced with "Expect: 100-continue" are read like any other.
  RawConnection chunked = connect();
  // The first chunk is 6 bytes, {"tena, and the second is B, or 11, bytes, nt":"demo"}; ";x=y" is
  // a chunk extension to be ignored. Joined they read {"tenant":"demo"}, so exactly email and
  // password are reported missing.
  chunked.send(
      "POST /v1/auth/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
      "Transfer-Encoding: chunked\r\n\r\n6\r\n{\"tena\r\nB;x=y\r\nnt\":\"demo\"}\r\n0\r\n\r\n");
  const auto answer = chunked.next();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->json.value("/error/details/fields"_json_pointer, Json()),
            Json({"email", "password"}))
      << answer->body.toStdString();
  RawConnection expecting = connect();
  expecting.send(
      "POST /v1/auth/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
      "Content-Length: 2\r\nExpect: 100-continue\r\n\r\n");
  // The body is held back until the interim answer arrives, as a client sending this header would
  // do.
  ASSERT_TRUE(waitUntil([&] { return expecting.pending().contains("100 Continue"); }));
  expecting.send("{}");
  EXPECT_EQ(expecting.next()->errorCode(), "missing_fields");
}

// Stands apart from the fixture because it needs a server with its own short timeouts.
TEST(HttpFrontTimeouts, HalfSentRequestsAndIdleConnectionsAreClosed) {
  DevServerOptions options = DevServerOptions::forTests();
  // Half the idle timeout, so a started request runs out of time well before an idle connection
  // would.
  options.http.requestTimeout = std::chrono::milliseconds(300);
  options.http.idleTimeout = std::chrono::milliseconds(600);
  DevServer server(options);
  ASSERT_NE(server.start(), 0);

  // One request stops within its first line, the other after 9 of the 100 body bytes it announced.
  // Both must get a 408 before the connection closes.
  const std::vector<QByteArray> halfSent = {
      "GET /v1/app/con",
      "POST /v1/auth/login HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{\"tenant\"",
  };
  for (const QByteArray &bytes : halfSent) {
    SCOPED_TRACE(bytes.toStdString());
    RawConnection connection(server.port());
    connection.send(bytes);
    const auto answer = connection.next();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 408);
    EXPECT_TRUE(connection.waitClosed());
  }
  // Nothing is ever sent here, yet the connection must not stay open.
  RawConnection silent(server.port());
  EXPECT_TRUE(silent.waitClosed());

  // A kept-alive connection may wait a while for its next request, not for ever.
  RawConnection idle(server.port());
  idle.send(RawConnection::request("GET", "/v1/app/config"));
  ASSERT_EQ(idle.next()->status, 200);
  EXPECT_TRUE(idle.isOpen());
  EXPECT_TRUE(idle.waitClosed());
  // The server may drop its side slightly after the client sees the close, so the count is polled
  // and not read once.
  EXPECT_TRUE(waitUntil([&] { return server.connectionCount() == 0; }));
}

TEST_F(HttpFrontTest, OversizedHeadsAreRefused) {
  // A single header of 40960 bytes goes over the limit for the head and must give 431.
  const auto answer =
      ask("GET /v1/app/config HTTP/1.1\r\nHost: x\r\nX-Filler: " + QByteArray(40 * 1024, 'x') +
          "\r\n\r\n");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 431);
  EXPECT_TRUE(serverStillAnswers());
}

TEST_F(HttpFrontTest, DebugLoggingShowsNoPasswordTokenNorTicket) {
  // Static because qInstallMessageHandler takes a plain function pointer: the lambda cannot
  // capture, so it can only reach static storage. Cleared since the list outlives a single run of
  // the test.
  static QStringList messages;
  messages.clear();
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext &, const QString &text) { messages << text; });

  static const QLoggingCategory probe("zelpo.devserver.test");
  // Proves that debug output reaches the handler; without it, the checks for absent secrets would
  // also pass on an empty list.
  qCDebug(probe) << "marker";
  const Tokens tokens = signIn(kWaiterEmail, kWaiterPassword);
  ASSERT_EQ(api.get("/me", tokens.access).status, 200);
  const std::string ticket =
      api.post("/realtime/ticket", std::nullopt, tokens.access).body.value("ticket", "");
  QUrl url = server.apiUrl();
  url.setScheme(QStringLiteral("ws"));
  url.setPath(url.path() + QStringLiteral("/realtime/ws"));
  // The ticket travels in the URL, so a logged request line would reveal it.
  url.setQuery(QStringLiteral("ticket=") + QString::fromStdString(ticket));
  QWebSocket socket;
  bool greeted = false;
  QObject::connect(&socket, &QWebSocket::textMessageReceived, [&] { greeted = true; });
  socket.open(url);
  // Kept in a variable and asserted later, so that the old handler and filter rules are restored
  // even if the greeting does not come.
  const bool opened = waitUntil([&] { return greeted; });

  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules(QString());
  ASSERT_TRUE(opened);
  EXPECT_TRUE(messages.contains(QStringLiteral("marker"))) << "debug logging was on";
  for (const QString &message : messages) {
    EXPECT_FALSE(message.contains(QString::fromStdString(kWaiterPassword)))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QString::fromLatin1(tokens.access))) << message.toStdString();
    EXPECT_FALSE(message.contains(QString::fromStdString(ticket))) << message.toStdString();
  }
}

}  // namespace
