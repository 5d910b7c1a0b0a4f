/*
 * Builds a client by replacing services in its own state scope, then signs it in and hands tests
 * the state holders of the floor, the menu, the bill and the cart. The constructor sets up tokens,
 * API client and realtime channel in that order, since the later ones take references to the
 * earlier. Status changes of the channel feed a last status and a connect count, which the waits
 * rely on. Holders are looked up through stateScope() at the time of the call, so they follow the
 * window's sign-in scope once one exists.
 */
#include "restaurant_client.h"

#include "core/api/api_test_support.h"
#include "features/bill/bill_family.h"
#include "features/bill/table_data_links.h"
#include "features/floor/floor_summary_family.h"
#include "features/floor/live_reload_delays.h"
#include "features/floor/tables_family.h"
#include "features/menu/branch_products_family.h"
#include "features/order/cart_family.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <variant>

using namespace std::chrono_literals;

RestaurantClient::RestaurantClient(Options options) : m_options(std::move(options)) {
  m_tokens = &m_scope.override<TokenStore>(api_testing::isolatedTokenStore());
  ApiClientOptions apiOptions;
  apiOptions.baseUrl = m_options.apiUrl;
  m_api = &m_scope.override<ApiClient>(std::make_unique<ApiClient>(*m_tokens, apiOptions));
  RealtimeTiming timing;
  timing.scale = m_options.realtimeScale;
  // Zero jitter leaves the scaled reconnection pauses without a random part, so waits in tests are
  // repeatable.
  timing.jitter = [] { return 0; };
  m_realtime = &m_scope.override<RealtimeClient>(std::make_unique<RealtimeClient>(*m_api, timing));
  if (m_options.shortReloadDelays)
    m_scope.override<LiveReloadDelays>(
        std::make_unique<LiveReloadDelays>(LiveReloadDelays{25ms, 30ms, 50ms}));

  m_chime = &m_scope.override<ChimePlayer>(std::make_unique<CountingChime>());

  // Connected before any sign-in, so the first connection is counted too. The count only grows: a
  // client that connects, drops and connects again reads 2, which tells a reconnection apart from
  // a status that has not changed yet.
  QObject::connect(m_realtime, &RealtimeClient::statusChanged, m_realtime,
                   [this](RealtimeStatus status) {
                     m_lastStatus = status;
                     if (status == RealtimeStatus::connected) ++m_connects;
                   });

  if (!m_options.wireTableLinks) return;
  // What the bill's and the cart's requests to the floor and the menu should do.
  TableDataLinks &links = m_scope.read<TableDataLinks>();
  // The scope is resolved when the link fires, not here, because a sign-in scope may be set after
  // construction.
  links.refreshTables = [this](const QString &branchId) {
    stateScope().read<TablesFamily>().tables(branchId)->refreshTables();
  };
  links.invalidateBranchProducts = [this](const QString &branchId) {
    stateScope().read<BranchProductsFamily>().invalidate(branchId);
  };
}

RestaurantClient::~RestaurantClient() = default;

void RestaurantClient::signIn(const QString &email, const QString &password) {
  AuthNotifier &notifier = auth();
  // The restore of a stored sign-in has to finish first, so that it cannot overlap the login and
  // change the state after it.
  testing_support::runTask(notifier.restored());
  const std::optional<AppError> error =
      testing_support::runTask(notifier.login(QStringLiteral("demo"), email, password));
  // A fatal assertion leaves only this function: followSession() is then skipped, but the caller
  // carries on.
  ASSERT_FALSE(error) << error->toString().toStdString();
  followSession();
}

void RestaurantClient::followSession() {
  ASSERT_TRUE(signedIn());
  // The flag is set on any state but signed in and is not reset here, so a brief sign-out followed
  // by a new sign-in still shows.
  listen(auth(), m_realtime, [this](const AuthState &state) {
    if (!std::holds_alternative<AuthSignedIn>(state)) m_everSignedOut = true;
  });
  ASSERT_TRUE(testing_support::waitUntil([this] { return realtimeConnected(); }))
      << "the realtime channel did not connect";
}

bool RestaurantClient::signedIn() {
  return std::holds_alternative<AuthSignedIn>(auth().value());
}

TablesNotifier &RestaurantClient::tables(const QString &branchId) {
  auto entry = stateScope().read<TablesFamily>().tables(branchId);
  // Holding the shared pointer keeps the holder alive, and with it the returned reference, for as
  // long as this client lives. Repeated calls for one branch just add another pointer.
  m_watched.push_back(entry);
  return *entry;
}

FloorSummaryNotifier &RestaurantClient::floorSummary(const QString &branchId) {
  auto entry = stateScope().read<FloorSummaryFamily>().summary(branchId);
  m_watched.push_back(entry);
  return *entry;
}

BranchProductsNotifier &RestaurantClient::products(const QString &branchId) {
  auto entry = stateScope().read<BranchProductsFamily>().products(branchId);
  m_watched.push_back(entry);
  return *entry;
}

BillNotifier &RestaurantClient::bill(const QString &tableId) {
  // Unlike the floor's holders, this one is not kept in m_watched, so the reference lasts only as
  // long as the scope's family keeps it.
  return stateScope().read<BillFamily>().of(tableId);
}

CartNotifier &RestaurantClient::cart(const QString &tableId) {
  return stateScope().read<CartFamily>().of(tableId);
}

std::optional<Product> RestaurantClient::product(const QString &branchId,
                                                 const QString &productId) {
  BranchProductsNotifier &list = products(branchId);
  // An empty result has two causes: the catalogue had no value in time, or it loaded without this
  // id.
  if (!testing_support::waitUntil([&] { return list.value().hasValue(); })) return std::nullopt;
  for (const Product &each : *list.value().valueOrNull())
    if (each.id() == productId) return each;
  return std::nullopt;
}
