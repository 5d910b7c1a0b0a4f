#include "core/api/key_pinning.h"
#include "api_test_support.h"
#include "core/api/app_error.h"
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

namespace {

QByteArray shell(const QString &command) {
  QProcess process;
  process.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
  process.waitForFinished(30000);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput().trimmed();
}

// A certificate for 127.0.0.1 made with openssl, and the pin of its key computed by openssl
// as well, so the client's own reading of the certificate is checked against another.
struct TestCertificate {
  explicit TestCertificate(const QString &dir, const QString &name) {
    const QString key = dir + QLatin1Char('/') + name + QStringLiteral(".key");
    const QString cert = dir + QLatin1Char('/') + name + QStringLiteral(".pem");
    shell(QStringLiteral("openssl req -x509 -newkey rsa:2048 -nodes -keyout %1 -out %2 -days 2 "
                         "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null")
              .arg(key, cert));
    pin = QString::fromLatin1(shell(
        QStringLiteral("openssl x509 -in %1 -pubkey -noout | openssl pkey -pubin -outform der | "
                       "openssl dgst -sha256 -binary | base64")
            .arg(cert)));
    QFile keyFile(key), certFile(cert);
    keyFile.open(QIODevice::ReadOnly);
    certFile.open(QIODevice::ReadOnly);
    privateKey = QSslKey(keyFile.readAll(), QSsl::Rsa);
    certificate = QSslCertificate(certFile.readAll());
  }
  QString pin;
  QSslKey privateKey;
  QSslCertificate certificate;
};

// A small HTTPS server that answers every request with {"ok": true} on a kept connection
// and counts the requests that reached it.
class TlsEchoServer : public QObject {
 public:
  explicit TlsEchoServer(const TestCertificate &identity) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(identity.certificate);
    configuration.setPrivateKey(identity.privateKey);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(configuration);
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
      while (auto *socket = qobject_cast<QSslSocket *>(m_server.nextPendingConnection())) {
        socket->setParent(this);
        connect(socket, &QIODevice::readyRead, socket, [this, socket] { serve(socket); });
      }
    });
    m_server.listen(QHostAddress::LocalHost);
  }
  quint16 port() const { return m_server.serverPort(); }
  int requests = 0;

 private:
  void serve(QSslSocket *socket) {
    m_buffer += socket->readAll();
    while (m_buffer.contains("\r\n\r\n")) {
      m_buffer = m_buffer.mid(m_buffer.indexOf("\r\n\r\n") + 4);
      ++requests;
      socket->write(
          "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n\r\n"
          "{\"ok\":true}");
    }
  }
  QSslServer m_server;
  QByteArray m_buffer;
};

class KeyPinningTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new QTemporaryDir;
    s_server = new TestCertificate(s_dir->path(), QStringLiteral("server"));
    s_other = new TestCertificate(s_dir->path(), QStringLiteral("other"));
  }
  static void TearDownTestSuite() {
    delete s_other;
    delete s_server;
    delete s_dir;
  }

  std::unique_ptr<ApiClient> clientFor(quint16 port, QSet<QString> pins) {
    ApiClientOptions options;
    options.baseUrl = QUrl(QStringLiteral("https://127.0.0.1:%1/v1").arg(port));
    options.pinnedKeys = std::move(pins);
    return std::make_unique<ApiClient>(*tokens, options);
  }

  static inline QTemporaryDir *s_dir = nullptr;
  static inline TestCertificate *s_server = nullptr;
  static inline TestCertificate *s_other = nullptr;
  std::unique_ptr<TokenStore> tokens = api_testing::isolatedTokenStore();
};

TEST_F(KeyPinningTest, MatchingKeyPassesOnNewAndReusedConnections) {
  TlsEchoServer server(*s_server);
  auto api = clientFor(server.port(), {s_other->pin, s_server->pin});
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(runTask(api->get(QStringLiteral("/ping"))), (Json{{"ok", true}}));
  EXPECT_EQ(server.requests, 3);
}

TEST_F(KeyPinningTest, KeyOutsideThePinsFailsBeforeAnythingIsSent) {
  TlsEchoServer server(*s_server);
  auto api = clientFor(server.port(), {s_other->pin});
  for (int i = 0; i < 2; ++i) {
    try {
      runTask(api->post(QStringLiteral("/auth/login"), Json{{"password", "secret"}}, false));
      ADD_FAILURE() << "the request succeeded";
    } catch (const AppError &error) {
      EXPECT_TRUE(error.is<NetworkError>()) << error;
    }
  }
  EXPECT_EQ(server.requests, 0);
}

TEST_F(KeyPinningTest, OwnReadingOfTheCertificateGivesOpensslsPin) {
  const auto spki = KeyPinning::subjectPublicKeyInfoOf(s_server->certificate.toDer());
  ASSERT_TRUE(spki);
  EXPECT_EQ(QCryptographicHash::hash(*spki, QCryptographicHash::Sha256).toBase64(),
            s_server->pin.toLatin1());
  // Damaged certificates give no key, never a read past the data.
  const QByteArray der = s_server->certificate.toDer();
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

TEST(KeyPinningRulesTest, HostTestAcceptsSiblingsUnderTheParentDomainOnly) {
  const QString api = QStringLiteral("api.zelpo.example");
  EXPECT_TRUE(KeyPinning::hostMatches(QStringLiteral("API.zelpo.example"), api));
  EXPECT_TRUE(KeyPinning::hostMatches(QStringLiteral("ws.zelpo.example"), api));
  EXPECT_FALSE(KeyPinning::hostMatches(QStringLiteral("evilzelpo.example"), api));
  EXPECT_FALSE(KeyPinning::hostMatches(QStringLiteral("zelpo.example.evil"), api));
  EXPECT_TRUE(KeyPinning::hostMatches(QStringLiteral("a.localhost"), QStringLiteral("localhost")));
}

TEST(KeyPinningRulesTest, PinSettingIsTrimmedAndEmptyEntriesDropped) {
  EXPECT_EQ(KeyPinning::parsePins(QStringLiteral(" a= , ,b= ,")),
            (QSet<QString>{QStringLiteral("a="), QStringLiteral("b=")}));
  EXPECT_TRUE(KeyPinning::parsePins(QString()).isEmpty());
}

}  // namespace
