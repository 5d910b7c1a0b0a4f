#pragma once

#include "core/api/api_client.h"
#include "core/storage/token_store.h"
#include "dev_server.h"
#include "models/json.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace api_testing {

// A token store of its own per test, so no test sees another's secrets. When no secret
// service runs it keeps them in memory, which serves the tests as well.
inline std::unique_ptr<TokenStore> isolatedTokenStore() {
  return std::make_unique<TokenStore>(QStringLiteral("ZelpoTest-") +
                                      QUuid::createUuid().toString(QUuid::WithoutBraces));
}

inline ApiClientOptions optionsFor(const DevServer &server) {
  ApiClientOptions options;
  options.baseUrl = server.apiUrl();
  return options;
}

inline Json loginBody(const std::string &email, const std::string &password,
                      const std::string &tenant = "demo") {
  return {{"tenant", tenant}, {"email", email}, {"password", password}};
}

inline QByteArray bearerOf(const RequestLog::Entry &entry) {
  return entry.header("authorization");
}

// A started server with test control and a client of its own pointed at it.
class ApiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server.start(), 0) << server.errorString().toStdString();
    tokens = isolatedTokenStore();
    api = std::make_unique<ApiClient>(*tokens, optionsFor(server));
  }

  // Signs the waiter in through the client, so it holds an access token and the store a
  // refresh token.
  void signInWaiter();

  DevServer server{DevServerOptions::forTests()};
  std::unique_ptr<TokenStore> tokens;
  std::unique_ptr<ApiClient> api;
};

}  // namespace api_testing
