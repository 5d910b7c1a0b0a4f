#pragma once

#include "core/api/network_access.h"

#include <QNetworkAccessManager>

// The client's requests on Qt's network access manager: fixed limits, the redirect policy
// the request asks for, the platform's verification of the server's chain and the key pin
// check on every reply.
class QtNetworkAccess final : public NetworkAccess {
 public:
  QtNetworkAccess() = default;
  ~QtNetworkAccess() override;

  QCoro::Task<NetResult> exchange(NetExchange exchange) override;
  std::unique_ptr<NetSocket> socket(NetSocketOptions options) override;

 private:
  QNetworkAccessManager m_network;
};
