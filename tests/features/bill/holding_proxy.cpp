/*
 * Pairs each accepted client socket with its own upstream connection and copies bytes both ways. A
 * request that matches the armed text marks its pair as held, and that pair's answer collects in a
 * buffer until release() writes it out.
 */
#include "holding_proxy.h"

#include <QHostAddress>

HoldingProxy::HoldingProxy(quint16 upstreamPort) : m_upstreamPort(upstreamPort) {
  connect(&m_server, &QTcpServer::newConnection, this, &HoldingProxy::accept);
  // Port 0 lets the system pick a free port, which port() then reports.
  m_server.listen(QHostAddress::LocalHost, 0);
}

bool HoldingProxy::holding() const {
  for (const Link *link : m_links)
    if (link->held && !link->buffered.isEmpty()) return true;
  return false;
}

void HoldingProxy::release() {
  for (Link *link : m_links) {
    if (!link->held) continue;
    link->held = false;
    if (link->client) link->client->write(link->buffered);
    link->buffered.clear();
  }
}

void HoldingProxy::accept() {
  while (QTcpSocket *client = m_server.nextPendingConnection()) {
    auto *link = new Link;
    link->client = client;
    link->upstream = new QTcpSocket(this);
    client->setParent(this);
    m_links.append(link);
    link->upstream->connectToHost(QHostAddress::LocalHost, m_upstreamPort);
    connect(client, &QTcpSocket::readyRead, this, [this, link] {
      const QByteArray bytes = link->client->readAll();
      // Only the start of each chunk read is compared. Clearing the text makes the hold one-shot,
      // so a later identical request on another connection passes.
      if (!m_armed.isEmpty() && bytes.startsWith(m_armed)) {
        link->held = true;
        m_armed.clear();
      }
      link->upstream->write(bytes);
    });
    connect(link->upstream, &QTcpSocket::readyRead, this, [link] {
      const QByteArray bytes = link->upstream->readAll();
      if (link->held)
        link->buffered += bytes;
      else if (link->client)
        link->client->write(bytes);
    });
    connect(link->upstream, &QTcpSocket::disconnected, this, [link] {
      // While an answer is held, the client stays connected even if the server hangs up, so the
      // buffer can still be delivered.
      if (link->client && !link->held) link->client->disconnectFromHost();
    });
    connect(client, &QTcpSocket::disconnected, this, [link] {
      if (link->upstream) link->upstream->disconnectFromHost();
    });
  }
}
