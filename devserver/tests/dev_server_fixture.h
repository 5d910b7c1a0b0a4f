#pragma once

#include "dev_server.h"
#include "wire_client.h"

#include <gtest/gtest.h>

// A fresh in-process server with test control on 127.0.0.1, and a client pointed at "/v1".
class DevServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server.start(), 0) << server.errorString().toStdString();
    api.setBase(server.apiUrl());
  }

  struct Tokens {
    QByteArray access;
    QByteArray refresh;
  };
  // Signs a user of the demo tenant in without any further step; fails the test otherwise.
  Tokens signIn(const std::string &email, const std::string &password);

  static Json loginBody(const std::string &email, const std::string &password) {
    return {{"tenant", "demo"}, {"email", email}, {"password", password}};
  }

  DevServer server{DevServerOptions::forTests()};
  WireClient api;
};

// The demo users' passwords, as the seed sets them.
inline const std::string kWaiterEmail = "waiter@demo.example";
inline const std::string kWaiterPassword = "waiter-demo-pass";
