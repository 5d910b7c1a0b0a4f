/*
 * Runs the product image cache against small servers on the loopback address and checks what it
 * fetches, scales, refuses and gives up on. A picture is asked for twice in these tests: the first
 * call returns a null image and may start a fetch, the second shows what the cache kept of it. The
 * servers live in the test's own thread, so nothing moves unless the event loop runs.
 */
#include "features/common/product_image_cache.h"

#include "run_task.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

// A plain http API on this machine, the setting in which the cases below let a plain http picture
// through.
const QUrl kLocalApi(QStringLiteral("http://127.0.0.1:8787/v1"));

TEST(ProductImageCacheTest, PictureServerThatNeverAnswersFailsAfterTheLimitAndIsNotAskedAgain) {
  // Takes the request and says nothing.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  QList<QTcpSocket *> connections;
  // The sockets stay children of the server, so the list only borrows them. Holding them open
  // without a reply leaves it to the cache to end the connection.
  QObject::connect(&silent, &QTcpServer::newConnection, [&] {
    while (QTcpSocket *socket = silent.nextPendingConnection()) connections << socket;
  });
  // The third limit, 200 ms, is the shortest of the three and far below the 3 s allowed further
  // down for the connection to close.
  ProductImageCache cache(kLocalApi, TransportTimeouts{1000ms, 1000ms, 200ms});
  const QString url = QStringLiteral("http://127.0.0.1:%1/p.png").arg(silent.serverPort());
  EXPECT_TRUE(cache.image(url, 100).isNull());
  ASSERT_TRUE(waitUntil([&] { return connections.size() == 1; }));
  // The client gives up: the held connection closes.
  ASSERT_TRUE(waitUntil(
      [&] { return connections.first()->state() != QAbstractSocket::ConnectedState; }, 3s));
  EXPECT_TRUE(cache.image(url, 100).isNull());
  // A second request would reach the server through the event loop, so the loop gets a turn before
  // the connections are counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(connections.size(), 1);  // the failure is remembered
}

TEST(ProductImageCacheTest, PicturesTravelEncryptedUnlessApiAndPictureAreOnThisMachine) {
  const QUrl remoteApi(QStringLiteral("https://api.zelpo.example/v1"));
  const struct {
    const char *picture;
    QUrl api;
    bool fetched;
  } cases[] = {
      {"https://cdn.zelpo.example/p.png", remoteApi, true},
      {"https://cdn.zelpo.example/p.png", kLocalApi, true},
      {"http://cdn.zelpo.example/p.png", remoteApi, false},
      {"http://127.0.0.1:9/p.png", remoteApi, false},
      {"http://127.0.0.1:9/storage/p.png", kLocalApi, true},
      {"http://[::1]:9/p.png", kLocalApi, true},
      {"http://evil.example/p.png", kLocalApi, false},
      {"http://localhost.evil.example/p.png", kLocalApi, false},
      {"file:///etc/passwd", kLocalApi, false},
      {"ftp://127.0.0.1/p.png", kLocalApi, false},
      {"/storage/p.png", kLocalApi, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ProductImageCache::mayFetch(QUrl(QString::fromLatin1(c.picture)), c.api), c.fetched)
        << c.picture << " with " << c.api.toString().toStdString();
}

// Serves every request with `header` and then `length` bytes, made as the caller reads them.
class PictureServer {
 public:
  // The start bytes count towards the length. With a length equal to the size of the start, the
  // body is exactly those bytes and no zeros follow.
  PictureServer(QByteArray header, qint64 length, QByteArray start = {})
      : m_header(std::move(header)), m_length(length), m_start(std::move(start)) {
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket *socket = m_server.nextPendingConnection()) serve(socket);
    });
  }
  QString url() const {
    return QStringLiteral("http://127.0.0.1:%1/p.png").arg(m_server.serverPort());
  }
  int connections() const { return m_connections; }
  qint64 sent() const { return m_sent; }
  bool open() const { return m_open; }

 private:
  void serve(QTcpSocket *socket) {
    ++m_connections;
    m_open = true;
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
      // A request may arrive in several pieces, each raising readyRead. The mark on the socket
      // keeps the header from being written twice.
      if (socket->property("answered").toBool()) return;
      socket->setProperty("answered", true);
      socket->write(m_header);
      socket->write(m_start);
      // Counts body bytes only, without the header, and starts over for each answered connection.
      m_sent = m_start.size();
      pump(socket);
    });
    // Each time queued bytes leave, the next pieces are made, so a huge body never has to be in
    // memory at once.
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { pump(socket); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
      m_open = false;
      socket->deleteLater();
    });
  }
  void pump(QTcpSocket *socket) {
    // The 64 KiB bound on queued bytes keeps m_sent close to what really left. Without it the
    // whole length would be queued at once and m_sent would say nothing about how much the client
    // took.
    while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 65536 &&
           m_sent < m_length) {
      // The last piece is shortened to end on the length: 40000 bytes go out as 16384, 16384 and
      // 7232.
      const qint64 piece = std::min<qint64>(16384, m_length - m_sent);
      socket->write(QByteArray(piece, '\0'));
      m_sent += piece;
    }
    // Closing marks the end of a body whose header announces no length. It waits for an empty
    // queue, and the bytesWritten signal brings control back here until then.
    if (m_sent >= m_length && socket->bytesToWrite() == 0) socket->disconnectFromHost();
  }

  QTcpServer m_server;
  QByteArray m_header;
  qint64 m_length;
  QByteArray m_start;
  int m_connections = 0;
  qint64 m_sent = 0;
  bool m_open = false;
};

QByteArray pngOf(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST(ProductImageCacheTest, PictureFromThisMachineIsShownAtTheWidthAsked) {
  const QByteArray png = pngOf(400, 200);
  PictureServer server("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                           QByteArray::number(png.size()) + "\r\nConnection: close\r\n\r\n",
                       png.size(), png);
  ProductImageCache cache(kLocalApi);
  // The spy is attached before the first request, so the signal cannot be missed.
  QSignalSpy loaded(&cache, &ProductImageCache::loaded);
  EXPECT_TRUE(cache.image(server.url(), 100).isNull());
  ASSERT_TRUE(loaded.wait(5000));
  // The 400 by 200 picture asked for at width 100 keeps its proportions and comes out 100 by 50.
  EXPECT_EQ(cache.image(server.url(), 100).size(), QSize(100, 50));
}

TEST(ProductImageCacheTest, PlainPictureIsNotFetchedForAnEncryptedApi) {
  const QByteArray png = pngOf(4, 4);
  PictureServer server("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n\r\n", png.size(), png);
  ProductImageCache cache(QUrl(QStringLiteral("https://api.zelpo.example/v1")));
  EXPECT_TRUE(cache.image(server.url(), 100).isNull());
  // Nothing signals a request that is not made, so the test gives one 300 ms to show up.
  QTest::qWait(300);
  EXPECT_EQ(server.connections(), 0);
  EXPECT_TRUE(cache.image(server.url(), 100).isNull());
}

// What the kernel may hold aside of one loopback connection: its largest receive buffer (grown
// as the reader keeps up, up to 32 MB on some machines) and its largest send buffer.
qint64 kernelSocketBytes() {
  // The file holds three numbers, smallest, default and largest, parted by tabs that simplified()
  // turns into single spaces. A system without the file, or with another layout, gets the
  // fallback.
  const auto largest = [](const char *path, qint64 otherwise) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) return otherwise;
    const QList<QByteArray> sizes = file.readAll().simplified().split(' ');
    return sizes.size() == 3 ? sizes[2].toLongLong() : otherwise;
  };
  return largest("/proc/sys/net/ipv4/tcp_rmem", 6LL << 20) +
         largest("/proc/sys/net/ipv4/tcp_wmem", 4LL << 20);
}

TEST(ProductImageCacheTest, PictureOverTheSizeLimitIsCutOff) {
  // What the client may take: what its reply holds back (twice the limit) and what the
  // system's socket buffers hold aside. The picture is far larger, so a client that read it
  // all would pass it.
  const qint64 taken = 2 * ProductImageCache::kMaxPictureBytes + kernelSocketBytes();
  // Leaves at least 32 MiB between what may be taken and what is offered: 20 MiB taken gives 64
  // MiB, 40 MiB taken gives 72 MiB.
  const qint64 huge = std::max<qint64>(64LL << 20, taken + (32LL << 20));
  const QByteArray png = pngOf(4, 4);
  const QByteArray headers[] = {
      "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(huge) +
          "\r\n\r\n",
      // No length announced: only the bytes that come tell.
      "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n",
  };
  for (const QByteArray &header : headers) {
    SCOPED_TRACE(header.toStdString());
    PictureServer server(header, huge, png);
    ProductImageCache cache(kLocalApi);
    QSignalSpy loaded(&cache, &ProductImageCache::loaded);
    EXPECT_TRUE(cache.image(server.url(), 100).isNull());
    // The server is also not open before anyone connects, so the count of connections has to be
    // part of the condition.
    ASSERT_TRUE(waitUntil([&] { return server.connections() == 1 && !server.open(); }, 10s));
    EXPECT_LT(server.sent(), taken);
    // Lets a late loaded signal arrive before the test claims there was none.
    QCoreApplication::processEvents();
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_TRUE(cache.image(server.url(), 100).isNull());
  }
}

}  // namespace
