#include "features/floor/live_reload_delays.h"
#include "features/kitchen/kitchen_tickets_notifier.h"
#include "process_memory.h"
#include "restaurant_fixture.h"
#include "run_task.h"
#include "sanitizer.h"

#include <QElapsedTimer>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <vector>

using namespace std::chrono_literals;
using testing_support::runTask;
using testing_support::waitUntil;

namespace e2e_testing {
namespace venue_day {

constexpr DemoUser kSoakOwner{"owner@demo.example", "owner-demo-pass"};
const QStringList kSoakTables{QStringLiteral("t-h1"), QStringLiteral("t-h2"),
                              QStringLiteral("t-h3"), QStringLiteral("t-h4")};

// When the events a live list follows reached one client.
struct Arrivals {
  qsizetype events = 0;
  std::vector<qint64> tables, summary, kitchen;
  std::map<QString, qsizetype> namingTable;
};

bool typeIn(const RealtimeEvent &event, const QStringList &types) {
  return types.contains(event.type);
}

bool namesTable(const Json &data, const QString &tableId) {
  const std::string id = tableId.toStdString();
  if (data.value("table_id", std::string()) == id) return true;
  for (const Json &each : data.value("table_ids", Json::array()))
    if (each == id) return true;
  return false;
}

void record(Arrivals &arrivals, const RealtimeEvent &event, qint64 at) {
  ++arrivals.events;
  if (event.branchId && *event.branchId != kBranch) return;
  if (typeIn(event, {"order.created", "order_item.cancelled", "session.closed", "table.updated"}))
    arrivals.tables.push_back(at);
  if (typeIn(event,
             {"order.created", "order_item.cancelled", "session.closed", "session.reopened"}))
    arrivals.summary.push_back(at);
  if (typeIn(event, {"order.created", "order_item.cancelled", "order_item.prep_changed"}))
    arrivals.kitchen.push_back(at);
  for (const QString &table : kSoakTables)
    arrivals.namingTable[table] += namesTable(event.data, table);
}

// One debounced reload after each quiet gap at least the delay long (less the slack of
// delivery), and one after the last event.
qsizetype reloadsAllowed(const std::vector<qint64> &times, std::chrono::milliseconds delay) {
  constexpr auto kSlack = 100ms;
  if (times.empty()) return 0;
  qsizetype allowed = 1;
  for (size_t i = 1; i < times.size(); ++i)
    if (times[i] - times[i - 1] >= (delay - kSlack).count()) ++allowed;
  return allowed;
}

class VenueDaySoakTest : public RestaurantFixture {
 protected:
  // The requests one client sent, by method and path pattern.
  qsizetype sentBy(const QByteArray &device, const QByteArray &method, const QString &pattern) {
    qsizetype count = 0;
    for (const RequestLog::Entry &entry : log().matching(method, pattern))
      count += entry.header("x-device-id") == device;
    return count;
  }
  QByteArray deviceOf(RestaurantClient &client) {
    return runTask(client.scope().read<TokenStore>().loadDeviceId()).toUtf8();
  }
};

// The four devices of a venue through 200 orders and 200 closes, in rounds with a quiet pause
// between them, each client following the realtime events the way its screens do.
TEST_F(VenueDaySoakTest, TwoHundredOrdersAndClosesKeepEveryClientCalmAndSmall) {
  struct Device {
    const char *name;
    RestaurantClient *client;
    QByteArray id;
    Arrivals arrivals;
  };
  std::vector<Device> devices{{"owner", &signIn(kSoakOwner), {}, {}},
                              {"manager", &signIn(kManager), {}, {}},
                              {"waiter", &signIn(kWaiter), {}, {}},
                              {"kitchen", &signIn(kKitchen), {}, {}}};
  ASSERT_FALSE(HasFatalFailure());
  RestaurantClient &waiter = *devices[2].client;
  for (Device &device : devices) device.id = deviceOf(*device.client);

  // What the screens keep open: the floor on the owner's and the manager's, the bills of the
  // waiter's tables, the kitchen's board.
  for (RestaurantClient *floor : {devices[0].client, devices[1].client}) {
    TablesNotifier &tables = floor->tables(kBranch);
    FloorSummaryNotifier &summary = floor->floorSummary(kBranch);
    ASSERT_TRUE(waitUntil([&] { return tables.value().hasValue() && summary.value().hasValue(); }));
  }
  KitchenTicketsNotifier &board = devices[3].client->scope().read<KitchenTicketsNotifier>();
  ASSERT_TRUE(waitUntil([&] { return board.value().hasValue(); }));
  const std::optional<Product> espresso = waiter.product(kBranch, QStringLiteral("p-espresso"));
  ASSERT_TRUE(espresso);
  for (const QString &table : kSoakTables) {
    BillNotifier &bill = waiter.bill(table);
    ASSERT_TRUE(waitUntil([&] { return bill.value().hasValue(); }));
  }

  int served = 0;
  // One order of a coffee on the next table, and its bill closed in cash.
  const auto serve = [&] {
    const QString table = kSoakTables[served++ % kSoakTables.size()];
    CartNotifier &cart = waiter.cart(table);
    cart.add(*espresso);
    const std::optional<AppError> ordered = runTask(cart.send(kBranch));
    ASSERT_FALSE(ordered) << ordered->toString().toStdString();
    BillNotifier &bill = waiter.bill(table);
    const std::optional<Bill> held = bill.heldBill();
    ASSERT_TRUE(held && held->total() > 0);
    const std::optional<AppError> closed =
        runTask(bill.close({Payment({QStringLiteral("cash"), held->total(), {}, {}})}));
    ASSERT_FALSE(closed) << closed->toString().toStdString();
  };
  const LiveReloadDelays delays{};
  const auto quiet = [&] { waitUntil([] { return false; }, delays.floorSummary + 300ms); };

  // A first round warms the caches and the allocator before the first measure.
  for (int i = 0; i < 10 && !HasFatalFailure(); ++i) serve();
  ASSERT_FALSE(HasFatalFailure());
  quiet();
  log().clear();
  const qint64 memoryStart = residentKiB();

  QElapsedTimer clock;
  clock.start();
  QObject arrivals;
  for (Device &device : devices)
    QObject::connect(&device.client->realtime(), &RealtimeClient::eventReceived, &arrivals,
                     [&device, &clock](const RealtimeEvent &event) {
                       record(device.arrivals, event, clock.elapsed());
                     });
  constexpr int kRounds = 20;
  constexpr int kPerRound = 10;
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < kPerRound && !HasFatalFailure(); ++i) serve();
    ASSERT_FALSE(HasFatalFailure()) << "round " << round;
    quiet();
  }
  const qint64 runMs = clock.elapsed();
  const qint64 memoryEnd = residentKiB();

  // Every write once: 200 orders with 200 keys of their own, 200 closes of 200 bills.
  const std::vector<RequestLog::Entry> orders = log().matching("POST", "/tables/*/orders");
  const std::vector<RequestLog::Entry> closes = log().matching("POST", "/sessions/*/close");
  QSet<QString> keys, closedSessions;
  for (const RequestLog::Entry &order : orders)
    keys.insert(QString::fromStdString(order.body.value("idempotency_key", std::string())));
  for (const RequestLog::Entry &close : closes) closedSessions.insert(close.path);
  EXPECT_EQ(orders.size(), size_t(kRounds * kPerRound));
  EXPECT_EQ(keys.size(), kRounds * kPerRound);
  EXPECT_EQ(closes.size(), size_t(kRounds * kPerRound));
  EXPECT_EQ(closedSessions.size(), kRounds * kPerRound);

  // Reads: only the lists the screens follow, each within what its delay allows.
  std::printf("[ figures  ] %d orders and %d closes in %lld ms, %zu requests\n",
              kRounds * kPerRound, kRounds * kPerRound, static_cast<long long>(runMs),
              log().entries().size());
  qsizetype reads = 0;
  for (Device &device : devices) {
    SCOPED_TRACE(device.name);
    const Arrivals &got = device.arrivals;
    const qsizetype tables = sentBy(device.id, "GET", QStringLiteral("/branches/b-hall/tables"));
    const qsizetype summary = sentBy(device.id, "GET", QStringLiteral("/reports/daily"));
    const qsizetype kitchen = sentBy(device.id, "GET", QStringLiteral("/branches/b-hall/kitchen"));
    const qsizetype bills = sentBy(device.id, "GET", QStringLiteral("/tables/*/session"));
    const qsizetype closedBills = sentBy(device.id, "GET", QStringLiteral("/sessions/*"));
    reads += tables + summary + kitchen + bills + closedBills;
    const bool floor = device.client != &waiter && device.client != devices[3].client;
    const bool isWaiter = device.client == &waiter;
    const bool isKitchen = device.client == devices[3].client;
    // The waiter's own writes ask for its floor once each.
    const qsizetype tablesAllowed =
        floor
            ? reloadsAllowed(got.tables, delays.tables)
            : (isWaiter ? reloadsAllowed(got.tables, delays.tables) + 2 * kRounds * kPerRound : 0);
    const qsizetype summaryAllowed = floor ? reloadsAllowed(got.summary, delays.floorSummary) : 0;
    const qsizetype kitchenAllowed = isKitchen ? reloadsAllowed(got.kitchen, delays.kitchen) : 0;
    qsizetype naming = 0;
    for (const auto &[table, count] : got.namingTable) naming += count;
    std::printf(
        "[ figures  ] %-7s %lld events; reloads: tables %lld (allowed %lld), summary %lld "
        "(allowed %lld), kitchen %lld (allowed %lld), bills %lld for %lld events naming them, "
        "closed bills %lld\n",
        device.name, static_cast<long long>(got.events), static_cast<long long>(tables),
        static_cast<long long>(tablesAllowed), static_cast<long long>(summary),
        static_cast<long long>(summaryAllowed), static_cast<long long>(kitchen),
        static_cast<long long>(kitchenAllowed), static_cast<long long>(bills),
        static_cast<long long>(isWaiter ? naming : 0), static_cast<long long>(closedBills));
    EXPECT_LE(tables, tablesAllowed);
    EXPECT_LE(summary, summaryAllowed);
    EXPECT_LE(kitchen, kitchenAllowed);
    if (floor) {
      EXPECT_GE(tables, 1);
      EXPECT_GE(summary, 1);
    }
    if (isKitchen) {
      EXPECT_GE(kitchen, 1);
    }
    // The waiter's bills follow each event that names their table, at once and no more.
    EXPECT_LE(bills, isWaiter ? naming : 0);
    // A closed bill is fetched to offer its reopening, once per refresh that finds it gone;
    // two events naming the table at once may fetch it twice, never more.
    std::map<QString, int> closedFetches;
    for (const RequestLog::Entry &entry : log().matching("GET", QStringLiteral("/sessions/*")))
      if (entry.header("x-device-id") == device.id) ++closedFetches[entry.path];
    qsizetype repeated = 0;
    for (const auto &[path, count] : closedFetches) {
      EXPECT_LE(count, 2) << path.toStdString();
      repeated += count - 1;
    }
    EXPECT_LE(qsizetype(closedFetches.size()), isWaiter ? kRounds * kPerRound : 0);
    if (isWaiter)
      std::printf("[ figures  ] waiter  closed bills fetched %zu, of them again %lld\n",
                  closedFetches.size(), static_cast<long long>(repeated));
  }
  EXPECT_EQ(qsizetype(log().entries().size()), reads + 2 * kRounds * kPerRound)
      << "nothing else is asked";

  const qint64 grownKiB = memoryEnd - memoryStart;
  std::printf(
      "[ figures  ] memory of the four clients' process %lld KiB -> %lld KiB (%lld KiB, "
      "%lld KiB a client)\n",
      static_cast<long long>(memoryStart), static_cast<long long>(memoryEnd),
      static_cast<long long>(grownKiB), static_cast<long long>(grownKiB / 4));
  ASSERT_GT(memoryStart, 0);
  if (underAddressSanitizer()) {
    std::printf("[ skipped  ] the memory figure: not judged under AddressSanitizer\n");
    RecordProperty("memory_check", "skipped under AddressSanitizer");
  } else {
    // The whole process stays under what one client may grow, so every client does.
    EXPECT_LT(grownKiB, 10 * 1024);
  }
  for (Device &device : devices) {
    EXPECT_TRUE(device.client->signedIn()) << device.name;
    EXPECT_FALSE(device.client->everSignedOut()) << device.name;
  }
}

}  // namespace venue_day
}  // namespace e2e_testing
