/*
 * Sends requests through ApiClient to a local DevServer and checks both ends: the value or
 * AppError that the caller gets, and the headers, bodies and counts that the server logged. Faults
 * such as delays, raw answers or dropped connections are set on the server before the request that
 * should meet them. URL encoding and the endpoint rule are tested without a server. The last test
 * builds its own scope, because it has to destroy the client while requests are still running.
 */
#include "api_test_support.h"
#include "core/api/api_base_url.h"
#include "core/api/app_error.h"
#include "core/api/url_encoding.h"
#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "printers.h"
#include "run_task.h"

#include <QBuffer>
#include <QLocale>

#include <functional>

#include <gmock/gmock.h>

using api_testing::ApiFixture;
using api_testing::errorOf;
using testing_support::runTask;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

using ApiClientTest = ApiFixture;

TEST_F(ApiClientTest, ConcurrentFirstRequestsCarryOneDeviceIdAndTheClientHeaders) {
  // A QCoro task starts running when it is created, so both requests are under way before either
  // is awaited. Each needs the device id while none has been loaded yet; if each made its own, the
  // two headers would differ.
  QCoro::Task<Json> first = api->get(QStringLiteral("/app/config"));
  QCoro::Task<Json> second = api->get(QStringLiteral("/app/config"));
  runTask(std::move(first));
  runTask(std::move(second));

  const auto &log = server.requestLog().entries();
  ASSERT_EQ(log.size(), 2u);
  const QByteArray deviceId = log[0].header("x-device-id");
  EXPECT_EQ(deviceId.size(), 36);
  EXPECT_EQ(log[1].header("x-device-id"), deviceId);
  // The id that was sent is also the one the store gives back, so later requests carry the same
  // one.
  EXPECT_EQ(runTask(tokens->loadDeviceId()).toUtf8(), deviceId);
  for (const auto &entry : log) {
    EXPECT_EQ(entry.header("x-platform"), "windows");
    // Only the language part of the locale is sent: "de_DE" becomes "de".
    EXPECT_EQ(entry.header("accept-language"),
              QLocale::system().name().section(QLatin1Char('_'), 0, 0).toUtf8());
    EXPECT_TRUE(entry.header("authorization").isEmpty());
  }
}

TEST_F(ApiClientTest, AnswersThatAreNoObjectReadAsEmptyObject) {
  // [1, 2] is valid JSON but no object. With the default shape the caller gets {} and can look up
  // keys without checking the type first.
  server.documents().setConfig(Json::array({1, 2}));
  EXPECT_EQ(runTask(api->get(QStringLiteral("/app/config"))), Json::object());
  signInWaiter();
  // "/auth/logout" answers 204 without a body.
  const auto refresh = runTask(tokens->readRefreshToken());
  EXPECT_EQ(runTask(api->post(QStringLiteral("/auth/logout"),
                              Json{{"refresh_token", refresh->toStdString()}}, false)),
            Json::object());
}

TEST_F(ApiClientTest, UnreadableAnswersFailRatherThanReadAsEmpty) {
  const QString config = QStringLiteral("/app/config");
  // The shape decides how strict reading is. anyJson turns a valid non-object or an empty body
  // into {}, while object lets both fail. Broken JSON fails under either. The two bracket rows
  // enclose the nesting limit: 200 levels are read, 300 are refused.
  const struct {
    QByteArray body;
    AnswerShape shape;
    std::optional<Json> read;  // none: the request fails
  } cases[] = {
      {"<html>Bad Gateway</html>", AnswerShape::anyJson, std::nullopt},
      {R"({"items": [)", AnswerShape::anyJson, std::nullopt},
      {QByteArray(300, '[') + QByteArray(300, ']'), AnswerShape::anyJson, std::nullopt},
      {QByteArray(200, '[') + QByteArray(200, ']'), AnswerShape::anyJson, Json::object()},
      {"[1, 2]", AnswerShape::anyJson, Json::object()},
      {"[1, 2]", AnswerShape::object, std::nullopt},
      {"", AnswerShape::anyJson, Json::object()},
      {"", AnswerShape::object, std::nullopt},
      {R"( {"items": []} )", AnswerShape::object, Json{{"items", Json::array()}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.body.left(30).toStdString() +
                 (c.shape == AnswerShape::object ? " (object)" : ""));
    // The raw body answers only the next GET, so each case sets its own just before its request.
    server.faults().answerRawNext("GET", config, c.body);
    if (c.read) {
      EXPECT_EQ(runTask(api->get(config, {}, c.shape)), *c.read);
    } else {
      const AppError error = errorOf(api->get(config, {}, c.shape));
      // The server did answer, so this is a GenericError and not a NetworkError.
      EXPECT_TRUE(error.is<GenericError>()) << error;
    }
  }
}

TEST_F(ApiClientTest, AnswerPastTheSizeLimitFailsAsItArrives) {
  const QString config = QStringLiteral("/app/config");
  // Well-formed JSON that is more than 1024 bytes over the limit, so its size is the only reason
  // to fail.
  const QByteArray huge =
      "{\"pad\": \"" + QByteArray(HttpTransport::kMaxAnswerBytes + 1024, 'x') + "\"}";
  server.faults().answerRawNext("GET", config, huge);
  const AppError error = errorOf(api->get(config));
  EXPECT_TRUE(error.is<GenericError>()) << error;
  // The next answer of a normal size reads again.
  EXPECT_TRUE(runTask(api->get(config)).is_object());
}

TEST_F(ApiClientTest, DownloadPastItsLimitFailsBeforeItsTargetOpens) {
  const QString config = QStringLiteral("/app/config");
  constexpr qint64 limit = 64 * 1024;
  // A transport of its own, sharing the client's network and pinning, so that download() can be
  // called with a small limit.
  HttpTransport transport(api->network(), TransportTimeouts{}, api->pinning());
  QBuffer written;
  written.open(QIODevice::WriteOnly);
  int opened = 0;
  // The first member is called with the answer to supply the device for the body, and the counter
  // shows whether that happened. The lambda refers to locals, so target must not outlive them.
  const DownloadTarget target{[&](const TransportAnswer &) -> QIODevice * {
                                ++opened;
                                return &written;
                              },
                              {}};
  const NetRequest request(joinUrl(server.apiUrl(), config));
  // Four times the limit: 256 KiB against 64 KiB.
  server.faults().answerRawNext("GET", config, QByteArray(4 * limit, 'x'));
  const TransportOutcome refused =
      runTask(transport.download(request, target, std::nullopt, limit));
  const auto *failure = std::get_if<TransportFailure>(&refused);
  ASSERT_NE(failure, nullptr);
  ASSERT_TRUE(failure->cause.has_value());
  EXPECT_TRUE(failure->cause->is<GenericError>()) << *failure->cause;
  // The target must not even be opened for a refused download: opening a file for writing would
  // already have emptied what was there.
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(written.data().isEmpty());

  // Within the limit the body goes to the target, not into the answer.
  server.faults().answerRawNext("GET", config, QByteArray(limit, 'y'));
  // The body has exactly 65536 bytes, the limit itself, so the limit is inclusive.
  const TransportOutcome taken = runTask(transport.download(request, target, std::nullopt, limit));
  const auto *answer = std::get_if<TransportAnswer>(&taken);
  ASSERT_NE(answer, nullptr);
  EXPECT_TRUE(answer->body.isEmpty());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(written.data(), QByteArray(limit, 'y'));
}

TEST_F(ApiClientTest, QueryValuesArePercentEncodedInFull) {
  // The value holds characters with a meaning in a query: a bare "&" would start a second item,
  // and a "+" is read as a space by many servers.
  runTask(api->get(QStringLiteral("/app/config"),
                   {{QStringLiteral("version"), QStringLiteral("1.0+beta 2&x=y")}}));
  const auto &entry = server.requestLog().entries().at(0);
  EXPECT_EQ(entry.query.queryItemValue(QStringLiteral("version"), QUrl::FullyDecoded),
            "1.0+beta 2&x=y");
  // Traced through: "+" becomes %2B, the space %20, "&" %26 and "=" %3D.
  EXPECT_THAT(entry.query.query(QUrl::FullyEncoded).toStdString(),
              ::testing::HasSubstr("1.0%2Bbeta%202%26x%3Dy"));
}

TEST(UrlEncodingTest, IdsStayOneSegmentAndQueriesKeepTheirPlus) {
  const QUrl base(QStringLiteral("https://api.example/v1"));
  // An id with a slash would otherwise add a path level, and "?" or "#" would end the path. The
  // "%" is escaped too, as %25, so that decoding gives back the same id.
  EXPECT_EQ(joinUrl(base, QStringLiteral("/tables/") + pathSegment(QStringLiteral("a/b c?#%")))
                .toEncoded(),
            "https://api.example/v1/tables/a%2Fb%20c%3F%23%25");
  // Characters outside ASCII are escaped byte by byte in UTF-8: "ü" is C3 BC.
  EXPECT_EQ(encodeQuery({{QStringLiteral("q"), QStringLiteral("1+1")},
                         {QStringLiteral("t"), QStringLiteral("ü")}}),
            "q=1%2B1&t=%C3%BC");
  EXPECT_EQ(joinUrl(base, QStringLiteral("/x"), {{QStringLiteral("q"), QStringLiteral("a+b")}})
                .toEncoded(),
            "https://api.example/v1/x?q=a%2Bb");
}

TEST_F(ApiClientTest, PatchAndDeleteCarryTheirJsonBody) {
  signInWaiter();
  const Json body{{"name", "Window"}};
  // The results of these three calls are dropped; the test looks only at what reached the server.
  errorOf(api->patch(QStringLiteral("/tables/t1"), body));
  errorOf(api->del(QStringLiteral("/tables/t1"), body));
  errorOf(api->del(QStringLiteral("/tables/t2")));

  const auto &log = server.requestLog().entries();
  // Signing in leaves no entry of its own in the log, so index 0 is the PATCH.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].method, "PATCH");
  EXPECT_EQ(log[0].body, body);
  EXPECT_EQ(log[1].method, "DELETE");
  EXPECT_EQ(log[1].body, body);
  EXPECT_TRUE(log[2].body.is_null());
  EXPECT_FALSE(log[0].header("authorization").isEmpty());
}

// Qt's HTTP channel sends a request again by itself when the connection closes before the
// answer; a write may have been applied by then, so it goes out once.
TEST_F(ApiClientTest, WriteWhoseAnswerIsLostGoesOutOnce) {
  signInWaiter();
  const QString nowhere = QStringLiteral("/lost/1");
  const Json body{{"amount", 500}};
  struct Case {
    QByteArray verb;
    // A function rather than a task: a task would start sending as soon as the list is built,
    // before the fault is set on the server.
    std::function<QCoro::Task<Json>()> call;
  };
  const std::vector<Case> writes = {
      {"POST", [&] { return api->post(nowhere, body); }},
      {"POST", [&] { return api->post(nowhere); }},
      {"PUT", [&] { return api->put(nowhere, body); }},
      {"PATCH", [&] { return api->patch(nowhere, body); }},
      {"DELETE", [&] { return api->del(nowhere); }},
  };
  for (const Case &write : writes) {
    SCOPED_TRACE(write.verb.toStdString());
    // POST appears twice with the same path; without clearing, its second case would count two
    // requests.
    server.requestLog().clear();
    // The connection closes without an answer, which is the situation in which a repeated write
    // could be applied twice.
    server.faults().dropAfterCommit(write.verb, nowhere);
    const AppError error = errorOf(write.call());
    EXPECT_TRUE(error.is<NetworkError>()) << error;
    EXPECT_EQ(error.message(), "connectionError");
    EXPECT_EQ(server.requestLog().count(write.verb, nowhere), 1);
  }
}

TEST_F(ApiClientTest, ExplicitBearerGoesOnlyWithThatPlainRequest) {
  // The token passed here goes into the header of this one request. The login sent next has none,
  // which shows that the client does not keep it.
  errorOf(api->post(QStringLiteral("/auth/totp"), Json{{"code", "123456"}}, false,
                    QStringLiteral("step-token")));
  errorOf(api->post(QStringLiteral("/auth/login"), api_testing::loginBody("x@y.z", "p"), false));
  const auto &log = server.requestLog().entries();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].header("authorization"), "Bearer step-token");
  EXPECT_TRUE(log[1].header("authorization").isEmpty());
}

TEST_F(ApiClientTest, HeldAnswerFailsWithReceiveTimeout) {
  ApiClientOptions options = api_testing::optionsFor(server);
  // 150 ms against an answer held for 2 s, so the timeout comes first by a wide margin.
  options.timeouts.receive = std::chrono::milliseconds(150);
  // A second client with its own options on the same token store; the fixture's client keeps its
  // timeouts.
  ApiClient impatient(*tokens, options);
  server.faults().delay("GET", QStringLiteral("/app/config"), std::chrono::seconds(2), 1);

  const AppError error = errorOf(impatient.get(QStringLiteral("/app/config")));

  ASSERT_TRUE(error.is<NetworkError>()) << error;
  EXPECT_EQ(error.message(), "receiveTimeout");
}

TEST_F(ApiClientTest, RefusedConnectionFailsAsConnectionError) {
  ApiClientOptions options;
  // Nothing is expected to listen on this port, so the connection is refused and the DevServer
  // plays no part.
  options.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:1/v1"));
  ApiClient nowhere(*tokens, options);
  const AppError error = errorOf(nowhere.get(QStringLiteral("/app/config")));
  ASSERT_TRUE(error.is<NetworkError>()) << error;
  EXPECT_EQ(error.message(), "connectionError");
}

TEST_F(ApiClientTest, ErrorAnswersBecomeApiErrors) {
  server.faults().failNext("GET", QStringLiteral("/app/config"), 429,
                           QStringLiteral("rate_limited"), 1, QStringLiteral("slow down"),
                           Json{{"retry_after_seconds", 90}});
  const AppError error = errorOf(api->get(QStringLiteral("/app/config")));
  ASSERT_TRUE(error.is<ApiError>()) << error;
  EXPECT_EQ(error.as<ApiError>()->status, 429);
  EXPECT_EQ(error.as<ApiError>()->code, "rate_limited");
  // The parentheses keep the macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ(error.as<ApiError>()->details, (Json{{"retry_after_seconds", 90}}));
}

TEST(ApiEndpoint, PlainHttpReachesOnlyThisMachine) {
  // The second value tells whether the client may use the address. https and wss may go to any
  // host, while http and ws are held to loopback addresses and localhost. The host counts as a
  // whole: "127.0.0.1.evil.example" begins like a loopback address but is an ordinary name, so it
  // is refused.
  const std::pair<const char *, bool> cases[] = {
      {"https://api.zelpo.example/v1", true},
      {"wss://api.zelpo.example/v1", true},
      {"http://127.0.0.1:8787/v1", true},
      {"http://127.9.8.7/v1", true},
      {"http://[::1]:8787/v1", true},
      // Other spellings of a loopback address, as QUrl writes them.
      {"http://127.1:8787/v1", true},
      {"http://[0:0:0:0:0:0:0:1]/v1", true},
      {"http://[::ffff:127.0.0.1]/v1", true},
      {"http://127.0.0.999/v1", false},
      {"http://[::ffff:10.0.0.1]/v1", false},
      {"http://[::127.0.0.1]/v1", false},
      {"http://LocalHost:8787/v1", true},
      {"ws://127.0.0.1:8787/v1", true},
      {"http://api.zelpo.example/v1", false},
      {"http://192.168.1.20:8787/v1", false},
      {"ws://10.0.0.1/v1", false},
      {"http://localhost.evil.example/v1", false},
      {"http://127.0.0.1.evil.example/v1", false},
      {"ftp://127.0.0.1/v1", false},
      {"https:///v1", false},
  };
  // endpointRefusal() returns a value only when it refuses, hence the negation.
  for (const auto &[address, allowed] : cases)
    EXPECT_EQ(!endpointRefusal(QUrl(QString::fromLatin1(address))).has_value(), allowed) << address;
  // The build's own endpoint is one the client starts with.
  EXPECT_EQ(endpointRefusal(apiBaseUrl()), std::nullopt) << apiBaseUrl().toString().toStdString();
}

TEST(ApiClientLifetime, TearingTheScopeDownEndsRequestsInFlightWithAnError) {
  DevServer server{DevServerOptions::forTests()};
  ASSERT_NE(server.start(), 0);
  // Held by pointer so that the scope can be destroyed in the middle of the test, while the
  // server, declared before it, keeps running.
  auto scope = std::make_unique<StateScope>();
  TokenStore &tokens = scope->override<TokenStore>(api_testing::isolatedTokenStore());
  ApiClient &api = scope->override<ApiClient>(
      std::make_unique<ApiClient>(tokens, api_testing::optionsFor(server)));
  runTask(api.get(QStringLiteral("/app/config")));  // the device id is loaded
  // Each of the three paths is held for 3 s, long enough for the requests to be still open when
  // the scope goes.
  for (const auto &[method, path] :
       {std::pair{"GET", "/app/config"}, {"POST", "/auth/login"}, {"POST", "/realtime/ticket"}})
    server.faults().delay(method, QString::fromLatin1(path), 3s);
  std::vector<QCoro::Task<Json>> pending;
  for (int i = 0; i < 3; ++i) pending.push_back(api.get(QStringLiteral("/app/config")));
  pending.push_back(api.post(QStringLiteral("/auth/login"), Json{{"tenant", "demo"}}, false));
  // A service of the scope waits on the client as well.
  scope->read<RealtimeClient>().start();
  RequestLog &log = server.requestLog();
  // The first GET, already answered, is in the log as well: 1 + 3 makes 4. Waiting for all of them
  // ensures that they are really in flight and not merely queued.
  ASSERT_TRUE(waitUntil([&] {
    return log.count("GET", QStringLiteral("/app/config")) == 4 &&
           log.count("POST", QStringLiteral("/auth/login")) == 1 &&
           log.count("POST", QStringLiteral("/realtime/ticket")) == 1;
  }));

  // Destroys the client and the realtime service with it. The tasks live on in pending and finish
  // after their client is gone, so they must not touch it any more.
  scope.reset();
  for (QCoro::Task<Json> &task : pending) {
    // Checked without a turn of the event loop in between, so the requests have to end during the
    // destruction itself. Awaiting an unfinished task here could hang instead of failing.
    ASSERT_TRUE(task.isReady()) << "a request outlived its client";
    EXPECT_EQ(errorOf(std::move(task)), AppError(NetworkError{QStringLiteral("cancel")}));
  }
  // Nothing of the gone client wakes up later.
  QCoreApplication::processEvents();
}

}  // namespace
