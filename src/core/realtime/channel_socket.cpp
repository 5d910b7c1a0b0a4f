#include "core/realtime/channel_socket.h"

ChannelSocket::ChannelSocket(std::unique_ptr<NetSocket> socket, QObject *parent)
    : QObject(parent), m_socket(std::move(socket)) {
  m_socket->setEvents({[this] { emit connected(); },
                       [this](const QString &text) { emit textMessageReceived(text); },
                       [this] { emit disconnected(); }, [this] { emit failed(); }});
}

ChannelSocket::~ChannelSocket() {
  // Nothing the socket reports from here on reaches a half-destroyed object.
  m_socket->setEvents({});
}
