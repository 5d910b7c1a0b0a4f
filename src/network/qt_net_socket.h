#pragma once

#include "core/api/network_access.h"

#include <QPointer>
#include <QWebSocket>

// A websocket on Qt's own, its key pins checked once the connection is encrypted.
class QtNetSocket final : public NetSocket {
 public:
  explicit QtNetSocket(NetSocketOptions options);
  // Safe inside one of its own events: Qt's socket goes on the next turn of the event loop.
  ~QtNetSocket() override;

  void setEvents(Events events) override { m_events = std::move(events); }
  void open(const QUrl &url) override;
  void close() override;
  void abort() override;
  bool isUnconnected() const override;
  int closeCode() const override;

 private:
  NetSocketOptions m_options;
  Events m_events;
  QPointer<QWebSocket> m_socket;
  // The events' connections end with it, before Qt's socket does.
  QObject m_listener;
};
