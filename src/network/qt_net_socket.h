#pragma once

#include "core/api/network_access.h"

#include <QWebSocket>

#include <memory>

// A websocket on Qt's own, its key pins checked once the connection is encrypted.
class QtNetSocket final : public NetSocket {
 public:
  explicit QtNetSocket(NetSocketOptions options);

  void setEvents(Events events) override { m_events = std::move(events); }
  void open(const QUrl &url) override;
  void close() override;
  void abort() override;
  bool isUnconnected() const override;
  int closeCode() const override;

 private:
  NetSocketOptions m_options;
  Events m_events;
  std::unique_ptr<QWebSocket> m_socket;
  // The events' connections end with it, before Qt's socket goes.
  QObject m_listener;
};
