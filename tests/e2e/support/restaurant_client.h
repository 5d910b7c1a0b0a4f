#pragma once

#include "core/api/api_client.h"
#include "core/auth/auth_notifier.h"
#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "core/storage/token_store.h"
#include "counting_chime.h"
#include "features/bill/bill_notifier.h"
#include "features/floor/floor_summary_notifier.h"
#include "features/floor/tables_notifier.h"
#include "features/menu/branch_products_notifier.h"
#include "features/order/cart_notifier.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// One complete client as the app builds it: its own scope, token store (a keyring service of
// its own), API client and realtime channel, with the floor and menu links wired the way the
// app wires them, and a chime that counts. Signs in through the real sign-in state, so the
// channel opens on sign-in.
class RestaurantClient {
 public:
  struct Options {
    QUrl apiUrl;
    // Reconnection pauses are multiplied by this, so a dropped socket comes back quickly.
    double realtimeScale = 0.02;
    // The live reload delays of the floor; none keeps the app's own.
    bool shortReloadDelays = false;
    // Wires the bill's and the cart's requests to the floor and the menu; off for a client
    // that runs the app's own window, which wires only what the app does.
    bool wireTableLinks = true;
  };

  explicit RestaurantClient(Options options);
  ~RestaurantClient();
  RestaurantClient(const RestaurantClient &) = delete;
  RestaurantClient &operator=(const RestaurantClient &) = delete;

  // Signs in through the sign-in state, then follows the session.
  void signIn(const QString &email, const QString &password);
  // After a sign-in by any road: notes a later sign-out and waits for the realtime channel.
  void followSession();
  bool signedIn();
  // Whether the sign-in ever ended after signIn succeeded.
  bool everSignedOut() const { return m_everSignedOut; }
  bool realtimeConnected() const { return m_lastStatus == RealtimeStatus::connected; }
  int realtimeConnects() const { return m_connects; }
  // The chimes the client played, the kitchen's and the ready notice's alike.
  int chimes() const { return m_chime->count(); }

  StateScope &scope() { return m_scope; }
  // Where the signed-in user's holders live: the window's sign-in scope while a window
  // shows this client, else the client's own scope.
  StateScope &stateScope() {
    StateScope *signIn = m_signInScope ? m_signInScope() : nullptr;
    return signIn ? *signIn : m_scope;
  }
  void setSignInScope(std::function<StateScope *()> source) { m_signInScope = std::move(source); }
  ApiClient &api() { return *m_api; }
  RealtimeClient &realtime() { return *m_realtime; }
  AuthNotifier &auth() { return m_scope.read<AuthNotifier>(); }

  // The floor's state holders, watched the way the floor screen watches them.
  TablesNotifier &tables(const QString &branchId);
  FloorSummaryNotifier &floorSummary(const QString &branchId);
  BranchProductsNotifier &products(const QString &branchId);
  BillNotifier &bill(const QString &tableId);
  CartNotifier &cart(const QString &tableId);

  // The loaded product of the branch's catalogue; waits for the catalogue to load.
  std::optional<Product> product(const QString &branchId, const QString &productId);

 private:
  Options m_options;
  StateScope m_scope;
  std::function<StateScope *()> m_signInScope;
  TokenStore *m_tokens = nullptr;
  ApiClient *m_api = nullptr;
  RealtimeClient *m_realtime = nullptr;
  CountingChime *m_chime = nullptr;
  std::vector<std::shared_ptr<QObject>> m_watched;
  std::optional<RealtimeStatus> m_lastStatus;
  int m_connects = 0;
  bool m_everSignedOut = false;
};
