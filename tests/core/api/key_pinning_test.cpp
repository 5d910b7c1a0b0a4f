/*
 * Checks that a client with pinned keys talks to a server only when the platform trusts its chain
 * and the key of its leaf certificate is among the pins. The suite makes a small authority and its
 * certificates with openssl, a local TLS server presents them, and its counters and recorded bytes
 * show what the client gave away before it refused. The same server plays the API, the picture
 * store and the realtime endpoint, and it can change its identity between connections. The rules
 * that need no connection, for socket addresses, host names and the pin setting, are tested
 * directly.
 */
#include "core/api/key_pinning.h"
#include "api_test_support.h"
#include "core/api/app_error.h"
#include "core/realtime/realtime_client.h"
#include "printers.h"
#include "run_task.h"

#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// Blocks until the command ends, for at most 30 seconds. A non-zero exit marks the test as failed
// but does not stop it. The output is trimmed because base64 ends its line with a newline, which
// would make the pin unequal to the computed one.
QByteArray shell(const QString &command) {
  QProcess process;
  process.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
  process.waitForFinished(30000);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput().trimmed();
}

// A certificate for 127.0.0.1 made with openssl, and the pin of its key computed by openssl
// as well, so the client's own reading of the certificate is checked against another. With an
// issuer it is signed by that authority, else it signs itself.
struct TestCertificate {
  // Writes its files into dir and reads them back. An issuer must have been built before and its
  // files must still be there, since openssl signs with them by path.
  TestCertificate(const QString &dir, const QString &name,
                  const TestCertificate *issuer = nullptr) {
    keyPath = dir + QLatin1Char('/') + name + QStringLiteral(".key");
    certPath = dir + QLatin1Char('/') + name + QStringLiteral(".pem");
    if (!issuer) {
      shell(QStringLiteral("openssl req -x509 -newkey rsa:2048 -nodes -keyout %1 -out %2 -days 2 "
                           "-subj /CN=%3 -addext subjectAltName=IP:127.0.0.1 2>/dev/null")
                .arg(keyPath, certPath, name));
    } else {
      const QString ext = dir + QLatin1Char('/') + name + QStringLiteral(".ext");
      // The request goes through the pipe straight into the signing step, so no request file is
      // left. The address is put in an extension file because x509 -req does not take the
      // extensions of the request over by itself. The arguments are given in one arg call, which
      // fills both uses of %1.
      shell(QStringLiteral("printf 'subjectAltName=IP:127.0.0.1\\n' > %1 && "
                           "openssl req -newkey rsa:2048 -nodes -keyout %2 -subj /CN=127.0.0.1 "
                           "2>/dev/null | openssl x509 -req -CA %3 -CAkey %4 -CAcreateserial "
                           "-days 2 -extfile %1 -out %5 2>/dev/null")
                .arg(ext, keyPath, issuer->certPath, issuer->keyPath, certPath));
    }
    // The pin is the base64 text of the SHA-256 over the DER form of the public key info: 32 bytes
    // of hash become 44 characters. It covers the key and not the certificate, so a certificate
    // renewed with the same key keeps its pin.
    pin = QString::fromLatin1(shell(
        QStringLiteral("openssl x509 -in %1 -pubkey -noout | openssl pkey -pubin -outform der | "
                       "openssl dgst -sha256 -binary | base64")
            .arg(certPath)));
    QFile keyFile(keyPath), certFile(certPath);
    keyFile.open(QIODevice::ReadOnly);
    certFile.open(QIODevice::ReadOnly);
    privateKey = QSslKey(keyFile.readAll(), QSsl::Rsa);
    certificate = QSslCertificate(certFile.readAll());
  }
  QString keyPath;
  QString certPath;
  QString pin;
  QSslKey privateKey;
  QSslCertificate certificate;
};

// A small HTTPS server that answers every request with {"ok": true} (a ticket for the
// realtime one) on a kept connection, counts the requests that reached it and keeps every
// byte it read. It presents `identity`, followed by `extra` when given; switchTo changes what
// later connections are shown.
class TlsEchoServer : public QObject {
 public:
  // The identity is set before listening, so the first connection already finds a certificate and
  // a key.
  explicit TlsEchoServer(const TestCertificate &identity, const TestCertificate *extra = nullptr) {
    switchTo(identity, extra);
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
      // One signal may stand for several waiting connections, so the loop takes them until none is
      // left.
      while (auto *socket = qobject_cast<QSslSocket *>(m_server.nextPendingConnection())) {
        socket->setParent(this);
        ++connections;
        // The socket is the context object, so the handler goes away together with the socket it
        // captures.
        connect(socket, &QIODevice::readyRead, socket, [this, socket] { serve(socket); });
      }
    });
    // A connection whose handshake never completes is never handed out; these see it.
    connect(&m_server, &QSslServer::startedEncryptionHandshake, this, [this] { ++attempts; });
    connect(&m_server, &QSslServer::errorOccurred, this, [this] { ++failedAttempts; });
    m_server.listen(QHostAddress::LocalHost);
  }
  // Replaces the configuration of the listening server. Connections accepted earlier keep the one
  // they were made with.
  void switchTo(const TestCertificate &identity, const TestCertificate *extra = nullptr) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> chain{identity.certificate};
    // The extra certificate is only shown. The private key belongs to the first one, so the
    // handshake proves possession of the leaf's key and of no other.
    if (extra) chain << extra->certificate;
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(identity.privateKey);
    // On the server side this means that no certificate is asked of the client.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(configuration);
  }
  quint16 port() const { return m_server.serverPort(); }
  int requests = 0;
  // Grows once the handshake is complete and the socket is handed out, while attempts grows when a
  // handshake starts. A client that refuses the certificate shows in attempts and failedAttempts.
  int connections = 0;
  int attempts = 0;
  int failedAttempts = 0;
  QByteArray received;
  // Runs right after the ticket answer is written, so a test can change the server before the
  // client opens its next connection.
  std::function<void()> afterTicket;

 private:
  // Counts a request at the blank line that ends its headers. A body is not parsed and stays at
  // the front of the buffer, which all connections share, so a ticket request is recognised only
  // if nothing is left over from an earlier one.
  void serve(QSslSocket *socket) {
    const QByteArray bytes = socket->readAll();
    // Kept apart from the buffer, which is cut as requests are served, so that tests can search
    // everything that ever arrived.
    received += bytes;
    m_buffer += bytes;
    while (m_buffer.contains("\r\n\r\n")) {
      const bool ticket = m_buffer.startsWith("POST /v1/realtime/ticket");
      m_buffer = m_buffer.mid(m_buffer.indexOf("\r\n\r\n") + 4);
      ++requests;
      const QByteArray body =
          ticket ? QByteArray(R"({"ticket":"secret-ticket"})") : "{\"ok\":true}";
      // The exact length and the absence of a close header let an HTTP/1.1 client use the
      // connection again.
      socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                    QByteArray::number(body.size()) + "\r\n\r\n" + body);
      if (ticket && afterTicket) afterTicket();
    }
  }
  QSslServer m_server;
  QByteArray m_buffer;
};

class KeyPinningTest : public ::testing::Test {
 protected:
  // Making RSA keys is slow, so the certificates are made once for the suite. The authority comes
  // first because the next two are signed with its files.
  static void SetUpTestSuite() {
    s_dir = new QTemporaryDir;
    s_authority = new TestCertificate(s_dir->path(), QStringLiteral("authority"));
    s_server = new TestCertificate(s_dir->path(), QStringLiteral("server"), s_authority);
    s_other = new TestCertificate(s_dir->path(), QStringLiteral("other"), s_authority);
    // Its names fit the host and it can be pinned by its own key, so the missing trust is the one
    // reason left to refuse it.
    s_selfSigned = new TestCertificate(s_dir->path(), QStringLiteral("127.0.0.1"));
  }
  // The directory goes last, as it removes the files the certificates point to.
  static void TearDownTestSuite() {
    delete s_selfSigned;
    delete s_other;
    delete s_server;
    delete s_authority;
    delete s_dir;
  }

  // A client that trusts the test's authority as a root, as the platform would its own.
  std::unique_ptr<ApiClient> clientFor(quint16 port, QSet<QString> pins) {
    ApiClientOptions options;
    options.baseUrl = QUrl(QStringLiteral("https://127.0.0.1:%1/v1").arg(port));
    options.pinnedKeys = std::move(pins);
    options.extraRootsPem = {s_authority->certificate.toPem()};
    return std::make_unique<ApiClient>(*tokens, options);
  }
  // The body holds a secret on purpose: had anything been sent, it would show in the bytes the
  // server received. The refusal must arrive as a NetworkError, since no HTTP answer exists.
  static void expectRefused(ApiClient &api) {
    try {
      runTask(api.post(QStringLiteral("/auth/login"), Json{{"password", "secret"}}, false));
      ADD_FAILURE() << "the request succeeded";
    } catch (const AppError &error) {
      EXPECT_TRUE(error.is<NetworkError>()) << error;
    }
  }

  static inline QTemporaryDir *s_dir = nullptr;
  static inline TestCertificate *s_authority = nullptr;
  static inline TestCertificate *s_server = nullptr;
  static inline TestCertificate *s_other = nullptr;
  static inline TestCertificate *s_selfSigned = nullptr;
  std::unique_ptr<TokenStore> tokens = api_testing::isolatedTokenStore();
};

// One pin out of several is enough, which lets a new key be pinned ahead of a change. The server
// keeps its connection open, so the later requests can travel on the one already checked.
TEST_F(KeyPinningTest, MatchingKeyPassesOnNewAndReusedConnections) {
  TlsEchoServer server(*s_server);
  auto api = clientFor(server.port(), {s_other->pin, s_server->pin});
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(runTask(api->get(QStringLiteral("/ping"))), (Json{{"ok", true}}));
  EXPECT_EQ(server.requests, 3);
}

TEST_F(KeyPinningTest, ServerThatIsNotPinnedIsRefusedBeforeAnythingIsSent) {
  struct Case {
    const char *name;
    const TestCertificate *leaf;
    const TestCertificate *extra;
    QString pin;
  };
  const Case cases[] = {
      {"a key outside the pins", s_server, nullptr, s_other->pin},
      // Its own leaf followed by a copy of the genuine certificate: only the leaf counts.
      {"the pinned certificate after another leaf", s_other, s_server, s_server->pin},
      // Pinned, but the platform does not trust its chain.
      {"a pinned key no root vouches for", s_selfSigned, nullptr, s_selfSigned->pin},
  };
  for (const Case &c : cases) {
    TlsEchoServer server(*c.leaf, c.extra);
    auto api = clientFor(server.port(), {c.pin});
    // The second try makes sure that a refused connection leaves nothing behind that would let the
    // next request through.
    for (int i = 0; i < 2; ++i) expectRefused(*api);
    // The counter sees complete headers only, so the received bytes are checked too: they would
    // show even a part of a request.
    EXPECT_EQ(server.requests, 0) << c.name;
    EXPECT_TRUE(server.received.isEmpty()) << c.name;
  }
}

TEST_F(KeyPinningTest, PictureStoreIsNotHeldToTheApiPins) {
  // A store the platform trusts but whose key is none of the API's: the upload goes through.
  TlsEchoServer store(*s_server);
  // The same port is API and store here, and its key is not the pinned one. The upload must pass
  // and the API call fail, which shows that the difference lies in the transport used and not in
  // the server.
  auto api = clientFor(store.port(), {s_other->pin});
  const QList<FormPart> form{{{{"Content-Disposition", "form-data; name=\"file\""}}, "picture"}};
  const NetRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/upload").arg(store.port())));
  const TransportOutcome outcome = runTask(api->uploadTransport().postForm(request, form));
  EXPECT_FALSE(std::holds_alternative<TransportFailure>(outcome));
  EXPECT_TRUE(store.received.contains("picture"));
  expectRefused(*api);  // the API itself stays pinned
}

TEST_F(KeyPinningTest, RealtimeSocketBehindAnotherLeafGetsNoTicket) {
  TlsEchoServer server(*s_server);
  auto api = clientFor(server.port(), {s_server->pin});
  // The ticket comes from the genuine server; the socket then meets [other leaf, genuine].
  server.afterTicket = [&] { server.switchTo(*s_other, s_server); };
  RealtimeTiming timing;
  // Takes chance out of the timing, so the test runs the same way each time.
  timing.jitter = [] { return 0; };
  RealtimeClient realtime(*api, timing);
  bool connected = false;
  // The flag is never reset, so even a short moment of being connected would be caught.
  QObject::connect(
      &realtime, &RealtimeClient::statusChanged, &realtime,
      [&](RealtimeStatus status) { connected |= status == RealtimeStatus::connected; });
  realtime.start();
  // The first attempt is the ticket request and the second the socket. Waiting for the failed
  // handshake as well keeps the checks below from passing merely because the socket had not been
  // tried yet.
  ASSERT_TRUE(waitUntil([&] { return server.attempts >= 2 && server.failedAttempts >= 1; }));
  EXPECT_EQ(server.requests, 1);  // the ticket only
  EXPECT_FALSE(server.received.contains("secret-ticket"));
  EXPECT_FALSE(server.received.contains("GET /v1/realtime/ws"));
  EXPECT_FALSE(connected);
}

// The second argument says whether keys are pinned. A plain ws address is accepted only without
// pins and on the local host; a remote one is refused either way, and wss passes with pins.
TEST(KeyPinningRulesTest, PinnedBuildOpensNoPlainSocket) {
  EXPECT_TRUE(RealtimeClient::refusesSocketUrl(
      QUrl(QStringLiteral("ws://127.0.0.1:8787/v1/realtime/ws")), true));
  EXPECT_FALSE(RealtimeClient::refusesSocketUrl(
      QUrl(QStringLiteral("ws://127.0.0.1:8787/v1/realtime/ws")), false));
  EXPECT_FALSE(RealtimeClient::refusesSocketUrl(
      QUrl(QStringLiteral("wss://api.zelpo.example/v1/realtime/ws")), true));
  EXPECT_TRUE(RealtimeClient::refusesSocketUrl(
      QUrl(QStringLiteral("ws://api.zelpo.example/v1/realtime/ws")), false));
}

// The client cuts the key info out of the DER bytes itself. Hashing that piece must give the pin
// openssl computed, so one byte too many or too few would show here.
TEST_F(KeyPinningTest, OwnReadingOfTheCertificateGivesOpensslsPin) {
  const auto spki = KeyPinning::subjectPublicKeyInfoOf(s_server->certificate.toDer());
  ASSERT_TRUE(spki);
  EXPECT_EQ(QCryptographicHash::hash(*spki, QCryptographicHash::Sha256).toBase64(),
            s_server->pin.toLatin1());
  // Damaged certificates give no key, never a read past the data.
  const QByteArray der = s_server->certificate.toDer();
  // The outer header still announces the length of the whole certificate, far more than the 40
  // bytes left.
  EXPECT_FALSE(KeyPinning::subjectPublicKeyInfoOf(der.left(40)));
  EXPECT_FALSE(KeyPinning::subjectPublicKeyInfoOf(QByteArray("\x30\x85\x01\x02\x03\x04\x05", 7)));
  EXPECT_FALSE(KeyPinning::subjectPublicKeyInfoOf(QByteArray()));
}

TEST_F(KeyPinningTest, TlsHandshakeThatNeverCompletesFailsWithConnectionTimeout) {
  // Accepts the connection but never speaks TLS.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  ApiClientOptions options;
  options.baseUrl = QUrl(QStringLiteral("https://127.0.0.1:%1/v1").arg(silent.serverPort()));
  // The TCP connection itself succeeds, so this limit has to cover the TLS handshake too. If it
  // ended with the TCP connection, the error would not be connectionTimeout.
  options.timeouts.connect = std::chrono::milliseconds(200);
  ApiClient api(*tokens, options);
  try {
    runTask(api.get(QStringLiteral("/ping")));
    ADD_FAILURE() << "the request succeeded";
  } catch (const AppError &error) {
    ASSERT_TRUE(error.is<NetworkError>()) << error;
    EXPECT_EQ(error.message(), "connectionTimeout");
  }
}

// For api.zelpo.example the parent is zelpo.example, and a host must end in it after a dot, in any
// letter case. So evilzelpo.example fails although its last characters match. A single-label host
// such as localhost serves as its own parent.
TEST(KeyPinningRulesTest, HostTestAcceptsSiblingsUnderTheParentDomainOnly) {
  const QString api = QStringLiteral("api.zelpo.example");
  EXPECT_TRUE(KeyPinning::hostMatches(QStringLiteral("API.zelpo.example"), api));
  EXPECT_TRUE(KeyPinning::hostMatches(QStringLiteral("ws.zelpo.example"), api));
  EXPECT_FALSE(KeyPinning::hostMatches(QStringLiteral("evilzelpo.example"), api));
  EXPECT_FALSE(KeyPinning::hostMatches(QStringLiteral("zelpo.example.evil"), api));
  EXPECT_TRUE(KeyPinning::hostMatches(QStringLiteral("a.localhost"), QStringLiteral("localhost")));
}

// Splitting at the commas gives four entries; trimming leaves a=, an empty one, b= and another
// empty one, of which two pins remain.
TEST(KeyPinningRulesTest, PinSettingIsTrimmedAndEmptyEntriesDropped) {
  EXPECT_EQ(KeyPinning::parsePins(QStringLiteral(" a= , ,b= ,")),
            (QSet<QString>{QStringLiteral("a="), QStringLiteral("b=")}));
  EXPECT_TRUE(KeyPinning::parsePins(QString()).isEmpty());
}

}  // namespace
