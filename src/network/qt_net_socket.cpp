#include "network/qt_net_socket.h"

#include "core/api/key_pinning.h"
#include "network/trusted_roots.h"

#include <QSslSocket>

QtNetSocket::QtNetSocket(NetSocketOptions options)
    : m_options(std::move(options)),
      m_socket(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest)) {
  QWebSocket *socket = m_socket.get();
  socket->setMaxAllowedIncomingMessageSize(quint64(m_options.maxMessageBytes));
  socket->setMaxAllowedIncomingFrameSize(quint64(m_options.maxFrameBytes));
  if (!m_options.trust.extraRootsPem.isEmpty())
    socket->setSslConfiguration(
        withExtraRoots(QSslConfiguration::defaultConfiguration(), m_options.trust.extraRootsPem));
  // The events are read when they come, so a socket torn down inside one reports no more.
  QObject::connect(socket, &QWebSocket::connected, &m_listener, [this] {
    if (m_events.connected) m_events.connected();
  });
  QObject::connect(socket, &QWebSocket::textMessageReceived, &m_listener,
                   [this](const QString &text) {
                     if (m_events.textReceived) m_events.textReceived(text);
                   });
  QObject::connect(socket, &QWebSocket::disconnected, &m_listener, [this] {
    if (m_events.disconnected) m_events.disconnected();
  });
  QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &m_listener,
                   [this](QAbstractSocket::SocketError) {
                     if (m_events.failed) m_events.failed();
                   });
}

void QtNetSocket::open(const QUrl &url) {
  m_socket->open(url);
  const ConnectionTrust &trust = m_options.trust;
  if (trust.pins.isEmpty()) return;
  // The platform has verified the chain when encrypted() comes; the upgrade request with the
  // ticket is only queued then, so a leaf outside the pins aborts before it leaves.
  QWebSocket *socket = m_socket.get();
  auto *tls = socket->findChild<QSslSocket *>();
  if (!tls) {
    socket->abort();
    return;
  }
  QObject::connect(
      tls, &QSslSocket::encrypted, socket,
      [socket, tls, pinning = KeyPinning(trust.pins, trust.pinnedHost), host = url.host()] {
        if (!pinning.peerPasses(host, tls->peerCertificate())) socket->abort();
      });
}

void QtNetSocket::close() {
  m_socket->close();
}

void QtNetSocket::abort() {
  m_socket->abort();
}

bool QtNetSocket::isUnconnected() const {
  return m_socket->state() == QAbstractSocket::UnconnectedState;
}

int QtNetSocket::closeCode() const {
  return int(m_socket->closeCode());
}
