/*
 * Checks how the picture cache deals with a server that accepts a connection and then stays
 * silent: the image remains null, the connection is given up after the time limit, and asking
 * again is answered from the remembered failure.
 */
#include "features/order/product_image_cache.h"

#include "run_task.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

TEST(ProductImageCacheTest, PictureServerThatNeverAnswersFailsAfterTheLimitAndIsNotAskedAgain) {
  // Takes the request and says nothing.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  QList<QTcpSocket *> connections;
  QObject::connect(&silent, &QTcpServer::newConnection, [&] {
    while (QTcpSocket *socket = silent.nextPendingConnection()) connections << socket;
  });
  ProductImageCache cache(TransportTimeouts{1000ms, 1000ms, 200ms});
  const QString url = QStringLiteral("http://127.0.0.1:%1/p.png").arg(silent.serverPort());
  EXPECT_TRUE(cache.image(url, 100).isNull());
  ASSERT_TRUE(waitUntil([&] { return connections.size() == 1; }));
  // The client gives up: the held connection closes.
  ASSERT_TRUE(waitUntil(
      [&] { return connections.first()->state() != QAbstractSocket::ConnectedState; }, 3s));
  EXPECT_TRUE(cache.image(url, 100).isNull());
  // A second connection would be noticed only through the event loop, so events are handled before
  // counting.
  QCoreApplication::processEvents();
  EXPECT_EQ(connections.size(), 1);  // the failure is remembered
}

}  // namespace
