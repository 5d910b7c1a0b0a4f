#include "run_task.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing_support::runTask;

namespace {

QCoro::Task<QByteArray> fetch(QNetworkAccessManager &nam, QUrl url) {
  std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(url)));
  co_await reply.get();
  co_return reply->readAll();
}

// The pattern every screen follows after an await: touch the widget only if it still exists.
QCoro::Task<bool> labelAfterDelay(QPointer<QLabel> label) {
  co_await QCoro::sleepFor(20ms);
  if (!label) co_return false;
  label->setText(QStringLiteral("done"));
  co_return true;
}

}  // namespace

TEST(Harness, TaskAwaitingARealReplyCompletes) {
  // The smallest server that answers one request, so the harness is tested apart from ours.
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
    QTcpSocket *socket = server.nextPendingConnection();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
      if (!socket->readAll().contains("\r\n\r\n")) return;
      socket->write("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\npong");
      socket->disconnectFromHost();
    });
  });
  const quint16 port = server.serverPort();

  QNetworkAccessManager nam;
  const QByteArray body =
      runTask(fetch(nam, QUrl(QStringLiteral("http://127.0.0.1:%1/ping").arg(port))));
  EXPECT_EQ(body, QByteArray("pong"));
}

TEST(Harness, TaskWhoseOwnerDiedDoesNotTouchIt) {
  auto *owner = new QWidget;
  auto *label = new QLabel(QStringLiteral("start"), owner);
  QCoro::Task<bool> task = labelAfterDelay(label);
  delete owner;  // the screen closes while the task waits
  EXPECT_FALSE(runTask(std::move(task)));
}

TEST(Harness, TaskWhoseOwnerLivesUpdatesIt) {
  QWidget owner;
  auto *label = new QLabel(QStringLiteral("start"), &owner);
  EXPECT_TRUE(runTask(labelAfterDelay(label)));
  EXPECT_EQ(label->text(), QStringLiteral("done"));
}

namespace {
QCoro::Task<> flagAfter(std::chrono::milliseconds delay, bool *flag) {
  co_await QCoro::sleepFor(delay);
  *flag = true;
}
}  // namespace

TEST(Harness, TimeoutIsReported) {
  bool finished = false;
  EXPECT_THROW(runTask(flagAfter(300ms, &finished), 50ms), testing_support::TaskTimedOut);
  EXPECT_FALSE(finished);
  // The task is left running rather than destroyed while suspended; it ends on its own.
  EXPECT_TRUE(testing_support::waitUntil([&] { return finished; }));
}
