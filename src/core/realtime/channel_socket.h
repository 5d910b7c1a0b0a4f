#pragma once

#include "core/api/network_access.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

// The realtime channel's websocket as a Qt object: the network module's socket, its events
// given as signals in the order Qt's socket gave them. Deleted later, never inside one of them.
class ChannelSocket : public QObject {
  Q_OBJECT
 public:
  ChannelSocket(std::unique_ptr<NetSocket> socket, QObject *parent);
  ~ChannelSocket() override;

  void open(const QUrl &url) { m_socket->open(url); }
  void close() { m_socket->close(); }
  void abort() { m_socket->abort(); }
  bool isUnconnected() const { return m_socket->isUnconnected(); }
  int closeCode() const { return m_socket->closeCode(); }

 signals:
  void connected();
  void textMessageReceived(const QString &text);
  void disconnected();
  // An error; the disconnect comes with or after it.
  void failed();

 private:
  std::unique_ptr<NetSocket> m_socket;
};
