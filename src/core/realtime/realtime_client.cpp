#include "core/realtime/realtime_client.h"

RealtimeClient::RealtimeClient(StateScope &) {}

RealtimeClient::~RealtimeClient() = default;

void RealtimeClient::start() {
  m_active = true;
}

QCoro::Task<> RealtimeClient::disconnect() {
  m_active = false;
  co_return;
}
