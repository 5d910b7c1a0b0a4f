#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A TCP relay in front of the development server that can sit on one answer: the server
// has already done the work, the client only hears of it when the test releases it. The
// server's own delay holds a request before running it, which cannot make a reply stale.
class HoldingProxy : public QObject {
 public:
  explicit HoldingProxy(quint16 upstreamPort);
  ~HoldingProxy() override { qDeleteAll(m_links); }

  quint16 port() const { return m_server.serverPort(); }
  // Holds the answer of the next request whose request line starts with `requestStart`
  // (for example "GET /v1/tables/t-h1/session").
  void holdNext(QByteArray requestStart) { m_armed = std::move(requestStart); }
  // Whether a held answer has fully arrived from the server.
  bool holding() const;
  void release();

 private:
  struct Link {
    QPointer<QTcpSocket> client;
    QPointer<QTcpSocket> upstream;
    bool held = false;
    QByteArray buffered;
  };
  void accept();

  QTcpServer m_server;
  quint16 m_upstreamPort;
  QByteArray m_armed;
  QList<Link *> m_links;
};
