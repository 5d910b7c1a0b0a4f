#pragma once

#include "core/api/api_client.h"
#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "core/storage/token_store.h"
#include "dev_server.h"
#include "features/bill/table_data_links.h"
#include "holding_proxy.h"
#include "models/product.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A signed-in client scope talking to the development server through a holding relay,
// with its realtime channel connected and the floor and menu links recorded.
class TableSessionFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // True: the server's tables, categories and products take the long names of the screen
  // check's seed before anyone reads them.
  virtual bool longNames() const { return false; }
  // Signs in through a client of its own, for requests the test makes beside the scope's.
  void signIn(ApiClient &client, const char *email, const char *password);
  // A product of the seeded catalogue at the hall branch.
  Product product(const QString &id);
  // Places an order on a table through the test's own client; returns the session id.
  QString openBillOn(const QString &tableId, const QString &productId, int quantity = 1);
  qsizetype orderPosts(const QString &tableId);

  DevServer server{DevServerOptions::forTests()};
  std::unique_ptr<HoldingProxy> proxy;
  std::unique_ptr<TokenStore> tokens;
  std::unique_ptr<TokenStore> sideTokens;
  std::unique_ptr<ApiClient> side;
  StateScope scope;
  ApiClient *api = nullptr;
  RealtimeClient *realtime = nullptr;
  // Waits until the scope's client has read every live event the server sent, so what the
  // setting-up of a case caused cannot reload anything once the case looks.
  void drainEvents();
  int eventsReceived = 0;
  QStringList tablesRefreshed;
  QStringList productsInvalidated;

  static inline const QString kBranch = QStringLiteral("b-hall");
  static inline const QString kTable = QStringLiteral("t-h1");
};
