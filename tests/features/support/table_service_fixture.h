#pragma once

#include "core/api/api_client.h"
#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "core/storage/token_store.h"
#include "fault_injector.h"
#include "features/floor/live_reload_delays.h"
#include "request_log.h"

#include <gtest/gtest.h>

#include <memory>

class DevServer;

namespace features_testing {

// A started development server and a scope whose client is signed in to it. The realtime
// client stays closed: tests push its events and statuses themselves.
class TableServiceFixture : public ::testing::Test {
 protected:
  TableServiceFixture();
  ~TableServiceFixture() override;
  void SetUp() override;

  // True: the server's tables, categories and products take the long names of the screen
  // check's seed before anyone signs in.
  virtual bool longNames() const { return false; }
  void signIn(const char *email, const char *password);
  RealtimeClient &realtime() { return scope.read<RealtimeClient>(); }
  void pushEvent(const QString &type, std::optional<QString> branchId, Json data = Json::object());
  qsizetype requests(const QByteArray &method, const QString &path) {
    return log().count(method, path);
  }
  // Shows or hides a category of the demo company on the server, announcing nothing.
  void setCategoryActive(const QString &categoryId, bool active);
  // The server's own types clash with the client's models, so tests reach it through these.
  FaultInjector &faults();
  RequestLog &log();

  std::unique_ptr<DevServer> server;  // outlives the scope, whose clients talk to it
  std::unique_ptr<TokenStore> tokens;
  StateScope scope;
  ApiClient *api = nullptr;
};

}  // namespace features_testing
