/*
 * Signs in, renews an expired session and loses a realtime channel against the test server while
 * recording the client's log, then checks the recorded lines from both sides. Requests, renewal
 * and reconnect must leave a trace, and no password, token or ticket may appear in one. The
 * capture has to be in place before the first request. The secrets are gathered only after the
 * traffic ends, from the login answer and from what the server's request log shows was sent.
 */
#include "core/api/api_test_support.h"
#include "core/logging/log_categories.h"
#include "core/realtime/realtime_client.h"
#include "printers.h"
#include "run_task.h"

#include <QLoggingCategory>
#include <QSignalSpy>

#include <gtest/gtest.h>

using api_testing::ApiFixture;
using api_testing::loginBody;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// The client's messages while it lives, with every zelpo category's debug switched on as a
// support engineer would with QT_LOGGING_RULES.
class CapturedLog {
 public:
  CapturedLog() {
    // The list is static and outlives each capture, so lines left by an earlier one are dropped
    // before recording starts.
    lines().clear();
    QLoggingCategory::setFilterRules(QStringLiteral("zelpo.*.debug=true"));
    m_previous = qInstallMessageHandler(&CapturedLog::record);
  }
  ~CapturedLog() {
    qInstallMessageHandler(m_previous);
    QLoggingCategory::setFilterRules(QString());
  }
  static QStringList &lines() {
    // Qt takes a plain function pointer as handler, which cannot carry an object, so the lines
    // live in a static list that record() can reach.
    static QStringList kept;
    return kept;
  }
  bool has(const QString &category, const QString &part) const {
    for (const QString &line : lines())
      if (line.startsWith(category + u' ') && line.contains(part)) return true;
    return false;
  }

 private:
  static void record(QtMsgType, const QMessageLogContext &context, const QString &message) {
    // Messages of other categories are dropped here, not passed on to the previous handler.
    if (context.category && QByteArrayView(context.category).startsWith("zelpo."))
      lines() << QString::fromLatin1(context.category) + u' ' + message;
  }
  QtMessageHandler m_previous = nullptr;
};

class LogMessagesTest : public ApiFixture {};

TEST_F(LogMessagesTest, SignInRenewalAndReconnectLeaveTracesButNoSecret) {
  CapturedLog log;
  const QString password = QStringLiteral("waiter-demo-pass");
  const Json answer =
      runTask(api->post(QStringLiteral("/auth/login"),
                        loginBody("waiter@demo.example", password.toStdString()), false));
  runTask(api->storeSession(answer));
  // One refused GET is enough to make the client renew its session; the 401 and refresh lines
  // expected below come from this.
  server.faults().failNext("GET", QStringLiteral("/me"), 401, QStringLiteral("invalid_session"));
  runTask(api->get(QStringLiteral("/me")));

  RealtimeTiming timing;
  timing.scale = 0.001;
  timing.jitter = [] { return 0; };
  RealtimeClient channel(*api, timing);
  QSignalSpy statuses(&channel, &RealtimeClient::statusChanged);
  QSignalSpy reconnects(&channel, &RealtimeClient::reconnectScheduled);
  channel.start();
  ASSERT_TRUE(waitUntil([&] { return server.realtime().socketCount() == 1; }));
  server.realtime().dropAll();
  // Seeing the reconnect scheduled first makes a socket count of 1 below mean the new connection,
  // not the one just dropped.
  ASSERT_TRUE(waitUntil([&] { return reconnects.count() >= 1; }));
  ASSERT_TRUE(waitUntil([&] { return server.realtime().socketCount() == 1; }));
  runTask(channel.disconnect());

  // What a support engineer reads: each request with its status, the renewal, the channel.
  EXPECT_TRUE(log.has("zelpo.api", "POST /auth/login 200"))
      << log.lines().join(u'\n').toStdString();
  EXPECT_TRUE(log.has("zelpo.api", "GET /me 401"));
  EXPECT_TRUE(log.has("zelpo.api", "POST /auth/refresh 200"));
  EXPECT_TRUE(log.has("zelpo.auth", "renewed"));
  EXPECT_TRUE(log.has("zelpo.realtime", "connected"));
  EXPECT_TRUE(log.has("zelpo.realtime", "reconnecting in"));

  // What it never reads: the password, any token, any ticket.
  QStringList secrets{password};
  // These are the tokens of the sign-in itself; tokens from the renewal are picked up below from
  // the requests that carry them.
  for (const char *field : {"access_token", "refresh_token"})
    secrets << QString::fromStdString(answer.at("session").at(field).get<std::string>());
  for (const RequestLog::Entry &entry : server.requestLog().entries()) {
    const QByteArray bearer = api_testing::bearerOf(entry);
    // "Bearer " is seven characters, so mid(7) is the bare token. Shorter values are skipped
    // because an empty secret would be contained in every line.
    if (bearer.size() > 7) secrets << QString::fromLatin1(bearer.mid(7));
    if (entry.body.is_object())
      for (const char *field : {"refresh_token", "password", "code"})
        if (entry.body.contains(field) && entry.body.at(field).is_string())
          secrets << QString::fromStdString(entry.body.at(field).get<std::string>());
    for (const auto &[key, value] : entry.query.queryItems())
      if (key == QLatin1String("ticket")) secrets << value;
  }
  secrets << QStringLiteral("ticket=") << QStringLiteral("Bearer");
  // With nothing captured, the loop below would pass without checking anything.
  ASSERT_FALSE(log.lines().isEmpty());
  for (const QString &line : log.lines())
    for (const QString &secret : secrets) EXPECT_FALSE(line.contains(secret)) << line.toStdString();
}

}  // namespace
