#include "dev_server_fixture.h"
#include "raw_connection.h"

#include <QElapsedTimer>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "run_task.h"
#include "sanitizer.h"

using testing_support::waitUntil;

namespace {

qint64 residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLongLong();
  return -1;
}

// What the server's own event loop does each time it gets control back: the test drives the
// loop through processEvents(), which leaves objects given to deleteLater() alone.
void settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Both ends of every connection live in this process.
bool allowOpenFiles(rlim_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur >= wanted) return true;
  limit.rlim_cur = std::min(wanted, limit.rlim_max);
  return setrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur >= wanted;
}

// A caller that sends the start of a request and then nothing: a plain socket, so that the
// memory measured is the server's and not that of 2,000 client sockets beside it.
class HalfSent {
 public:
  explicit HalfSent(quint16 port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_connected =
        ::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    static const char start[] =
        "POST /v1/auth/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
        "Content-Length: 100\r\n\r\n{\"ten";
    m_connected = m_connected && ::send(m_fd, start, sizeof start - 1, 0) == sizeof start - 1;
  }
  ~HalfSent() { ::close(m_fd); }
  HalfSent(const HalfSent &) = delete;
  HalfSent &operator=(const HalfSent &) = delete;

  bool connected() const { return m_connected; }
  // What the server sent before it closed, without waiting.
  QByteArray received() const {
    char buffer[512];
    const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
    return got > 0 ? QByteArray(buffer, got) : QByteArray();
  }

 private:
  int m_fd;
  bool m_connected = false;
};

constexpr int kRequests = 10'000;
constexpr int kRefusedBodies = 1'000;
constexpr int kHalfSent = 2'000;
// Growth over the warmed-up server that the whole run may cost, in KiB.
constexpr qint64 kMemoryBound = 64 * 1024;

TEST(DevServerLoad, MemoryStaysBoundedAndHalfSentRequestsShutNobodyOut) {
  ASSERT_TRUE(allowOpenFiles(2 * kHalfSent + 512)) << "too few file descriptors for the test";
  DevServerOptions options = DevServerOptions::forTests();  // the request log is on
  // Long enough that the half-sent requests are all still held when the normal one goes.
  options.http.requestTimeout = std::chrono::seconds(8);
  DevServer server(options);
  ASSERT_NE(server.start(), 0) << server.errorString().toStdString();
  QElapsedTimer clock;
  clock.start();

  WireClient api(server.apiUrl());
  const Json waiterLogin = {
      {"tenant", "demo"}, {"email", kWaiterEmail}, {"password", kWaiterPassword}};
  const std::string access =
      api.post(QStringLiteral("/auth/login"), waiterLogin).body["session"]["access_token"];
  const QByteArray bearer = QByteArray::fromStdString(access);
  const QByteArray authorization = "Authorization: Bearer " + bearer + "\r\n";
  const QByteArray login = QByteArray::fromStdString(waiterLogin.dump());
  const QStringList tables = {"t-h1", "t-h2", "t-h3", "t-h4", "t-h5", "t-w1", "t-w2", "t-w3"};
  // The many requests go over one kept-alive connection on this thread, beside the server:
  // a client on a thread of its own would pass every request between threads four times,
  // and on a busy machine the test would time those waits rather than the server.
  RawConnection caller(server.port());
  int failures = 0;
  const auto request = [&](int i) {
    QByteArray method = "GET", path, body, headers = authorization;
    if (i % 50 == 0) {
      const Json order = {{"idempotency_key", "load-" + std::to_string(i)},
                          {"items", {{{"product_id", "p-latte"}, {"quantity", 1}}}}};
      method = "POST";
      path = "/v1/tables/" + tables[(i / 50) % tables.size()].toLatin1() + "/orders";
      body = QByteArray::fromStdString(order.dump());
    } else if (i % 20 == 1) {
      method = "POST";
      path = "/v1/auth/login";
      body = login;
      headers.clear();
    } else if (i % 3 == 0) {
      path = "/v1/branches/b-hall/tables";
    } else if (i % 3 == 1) {
      path = "/v1/me";
    } else {
      path = "/v1/branches/b-hall/kitchen";
    }
    caller.send(RawConnection::request(method, path, body, headers));
    const std::optional<int> status = caller.nextStatus(std::chrono::seconds(10));
    failures += !status || *status < 200 || *status >= 300;
  };
  for (int i = 0; i < 200; ++i) request(i);
  settle();
  const qint64 baseline = residentKiB();

  for (int i = 0; i < kRequests; ++i) {
    request(i);
    if (i % 100 == 0) settle();
  }
  EXPECT_EQ(failures, 0);
  settle();
  const qint64 afterRequests = residentKiB();
  const qint64 requestsMs = clock.elapsed();

  // Each refused body is sent whole; the server answers 413 from the head and reads none of it.
  const QByteArray big(options.http.maxBodyBytes, 'x');
  const QByteArray head =
      "POST /v1/auth/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
      "Content-Length: " +
      QByteArray::number(big.size() + 1) + "\r\n\r\n";
  int refused = 0;
  for (int batch = 0; batch < kRefusedBodies / 10; ++batch) {
    std::vector<std::unique_ptr<RawConnection>> senders;
    for (int i = 0; i < 10; ++i) {
      senders.push_back(std::make_unique<RawConnection>(server.port()));
      senders.back()->send(head + big + "x");
    }
    for (auto &sender : senders) {
      const auto answer = sender->next();
      refused += answer && answer->status == 413;
    }
    senders.clear();
    settle();
  }
  EXPECT_EQ(refused, kRefusedBodies);
  const qint64 afterBodies = residentKiB();
  const qint64 bodiesMs = clock.elapsed() - requestsMs;

  std::vector<std::unique_ptr<HalfSent>> held;
  held.reserve(kHalfSent);
  int connected = 0;
  for (int batch = 0; batch < kHalfSent / 200; ++batch) {
    // In batches, so that the kernel's queue of connections not yet accepted never fills.
    for (int i = 0; i < 200; ++i) {
      held.push_back(std::make_unique<HalfSent>(server.port()));
      connected += held.back()->connected();
    }
    ASSERT_TRUE(waitUntil([&] { return server.connectionCount() >= int(held.size()); }))
        << server.connectionCount();
  }
  EXPECT_EQ(connected, kHalfSent);
  QElapsedTimer answered;
  answered.start();
  const WireAnswer normal = api.get(QStringLiteral("/me"), bearer);
  const qint64 normalMs = answered.elapsed();
  EXPECT_EQ(normal.status, 200);
  EXPECT_GE(server.connectionCount(), kHalfSent) << "the half-sent requests were still held";
  settle();
  const qint64 whileHeld = residentKiB();

  // The server gives up on them by itself.
  EXPECT_TRUE(waitUntil([&] { return server.connectionCount() < 10; }, std::chrono::seconds(20)))
      << server.connectionCount();
  int timedOut = 0;
  for (const auto &connection : held)
    timedOut += connection->received().startsWith("HTTP/1.1 408 ");
  EXPECT_EQ(timedOut, kHalfSent);
  held.clear();
  waitUntil([] { return false; }, std::chrono::milliseconds(200));
  settle();
  const qint64 atEnd = residentKiB();

  EXPECT_LE(server.requestLog().size(), options.requestLog.maxEntries);
  if (underAddressSanitizer()) {
    // Said in the output and in the report's properties, so skipped figures are never taken
    // for passed ones.
    std::printf("[ skipped  ] the memory and time figures: not judged under AddressSanitizer\n");
    RecordProperty("memory_check", "skipped under AddressSanitizer");
  } else {
    EXPECT_LT(afterRequests - baseline, kMemoryBound);
    EXPECT_LT(afterBodies - baseline, kMemoryBound);
    EXPECT_LT(whileHeld - baseline, kMemoryBound);
    EXPECT_LT(atEnd - baseline, kMemoryBound);
    EXPECT_LT(clock.elapsed(), 60'000);
  }
  std::printf(
      "[ figures  ] %d requests in %lld ms, %d refused 1 MiB bodies in %lld ms, a request "
      "answered in %lld ms beside %d half-sent ones; resident KiB: %lld warmed up, %lld after "
      "the requests, %lld after the bodies, %lld while holding, %lld at the end; %lld ms in all\n",
      kRequests, static_cast<long long>(requestsMs), kRefusedBodies,
      static_cast<long long>(bodiesMs), static_cast<long long>(normalMs), kHalfSent,
      static_cast<long long>(baseline), static_cast<long long>(afterRequests),
      static_cast<long long>(afterBodies), static_cast<long long>(whileHeld),
      static_cast<long long>(atEnd), static_cast<long long>(clock.elapsed()));
}

}  // namespace
