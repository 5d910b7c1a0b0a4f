#pragma once

#include "client_window.h"
#include "fault_injector.h"
#include "models/json.h"
#include "request_log.h"
#include "restaurant_client.h"

#include <gtest/gtest.h>

#include <QHash>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DevServer;

namespace e2e_testing {

inline const QString kBranch = QStringLiteral("b-hall");
inline const QString kTable = QStringLiteral("t-h1");

struct DemoUser {
  const char *email;
  const char *password;
};
inline constexpr DemoUser kWaiter{"waiter@demo.example", "waiter-demo-pass"};
inline constexpr DemoUser kKitchen{"kitchen@demo.example", "kitchen-demo-pass"};
inline constexpr DemoUser kManager{"manager@demo.example", "manager-demo-pass"};

// The development server in this process and any number of independent clients signed in to
// it, each with its own scope, tokens and realtime socket, as on the devices of one venue.
class RestaurantFixture : public ::testing::Test {
 protected:
  RestaurantFixture();
  ~RestaurantFixture() override;
  void SetUp() override;
  void TearDown() override;

  // A new client, signed in and connected.
  RestaurantClient &signIn(DemoUser user, RestaurantClient::Options options = {});
  // A new client that has not signed in, its stored sign-in restored (none).
  RestaurantClient &newClient(RestaurantClient::Options options = {});
  // A new client in the app's own window, signed in through its login screen and connected.
  // `prepare` sets up the client's services before the window reads any of them.
  ClientWindow &openApp(DemoUser user, const std::function<void(RestaurantClient &)> &prepare = {});
  // A new client in the app's own window, at its login screen.
  ClientWindow &openLogin(const std::function<void(RestaurantClient &)> &prepare = {});

  // The server's own types clash with the client's models, so tests reach it through these.
  FaultInjector &faults();
  RequestLog &log();
  qsizetype requests(const QByteArray &method, const QString &path) {
    return log().count(method, path);
  }
  // Steers the server over its "/__test/" paths, as a test in another process would; the
  // status of the answer (0 when none came).
  int control(const QByteArray &method, const QString &path, const Json &body = Json::object());
  // Sends a realtime event of the demo tenant to every socket; returns how many got it.
  int emitEvent(const QString &type, const std::optional<QString> &branchId, const Json &data);
  // Cuts every realtime socket without a close frame.
  int dropRealtimeSockets();
  // Cuts every client's socket once; true when each client connected again by itself.
  bool dropSocketsAndAwaitReconnects(std::chrono::milliseconds patience);
  int realtimeSockets();
  // The server's view of a session (its wire form and "order_count"), apart from any client.
  Json sessionOnServer(const QString &sessionId);
  // How many sessions the table has had on the server since the test began (the seed holds an
  // archive of closed bills).
  int sessionsOnServer(const QString &tableId);

  std::unique_ptr<DevServer> server;  // outlives the clients, which talk to it
  std::vector<std::unique_ptr<RestaurantClient>> clients;
  std::vector<std::unique_ptr<ClientWindow>> windows;  // go before the clients they show
 private:
  QHash<QString, int> m_seededSessions;
};

}  // namespace e2e_testing
