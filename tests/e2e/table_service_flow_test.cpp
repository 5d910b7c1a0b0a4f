#include "kitchen_board_probe.h"
#include "models/print_to.h"
#include "printers.h"
#include "restaurant_fixture.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using namespace std::chrono_literals;
using testing_support::runTask;
using testing_support::waitUntil;

namespace e2e_testing {
namespace {

// What goes wrong on the wire while the flow runs; none of it may change the outcome.
struct WireFaults {
  const char *name;
  bool slowEveryFifth = false;    // every fifth request answered 2 s late
  bool loseOrderAnswer = false;   // the order is placed, its answer never arrives
  bool refuseAccessOnce = false;  // one 401 that a renewal of the sign-in mends
  bool dropSockets = false;       // every realtime socket cut once, mid-flow
};

const WireFaults kCalm{"Calm"};
const WireFaults kStorm{"Storm", true, true, true, true};

constexpr qint64 kTip = 1500;

std::map<std::string, qint64> quantitiesByProduct(const Json &bill) {
  std::map<std::string, qint64> lines;
  for (const Json &item : bill.value("items", Json::array()))
    if (item.value("status", "") != "cancelled")
      lines[item["product_id"].get<std::string>()] += item["quantity"].get<qint64>();
  return lines;
}

bool allLinesAre(const BillNotifier &bill, const char *status) {
  const std::optional<Bill> held = bill.heldBill();
  if (!held || held->items().isEmpty()) return false;
  for (const BillItem &item : held->items())
    if (item.prepStatus() != QLatin1String(status)) return false;
  return true;
}

const TableInfo *tableIn(const TablesNotifier &tables, const QString &id) {
  const QList<TableInfo> *list = tables.value().valueOrNull();
  if (!list) return nullptr;
  for (const TableInfo &table : *list)
    if (table.id() == id) return &table;
  return nullptr;
}

class TableServiceFlowTest : public RestaurantFixture,
                             public ::testing::WithParamInterface<WireFaults> {
 protected:
  // Waits that span several requests allow for the held answers of a slow wire.
  std::chrono::milliseconds patience() const { return GetParam().slowEveryFifth ? 20s : 5s; }
  void slowTheWire() {
    if (GetParam().slowEveryFifth) faults().delayEvery("*", QStringLiteral("/**"), 5, 2s);
  }
};

TEST_P(TableServiceFlowTest, OrderTravelsFromTableToKitchenAndIsPaidOnce) {
  const WireFaults wire = GetParam();
  RestaurantClient &waiter = signIn(kWaiter);
  RestaurantClient &kitchen = signIn(kKitchen);
  RestaurantClient &manager = signIn(kManager);  // the floor's summary needs the reports right
  KitchenBoardProbe board(kitchen.api(), kitchen.realtime(), kBranch);

  TablesNotifier &floor = waiter.tables(kBranch);
  FloorSummaryNotifier &summary = manager.floorSummary(kBranch);
  BillNotifier &bill = waiter.bill(kTable);
  ASSERT_TRUE(waitUntil([&] {
    return floor.value().hasValue() && summary.value().hasValue() && bill.value().hasValue() &&
           board.loads() > 0;
  }));
  ASSERT_FALSE(bill.heldBill()) << "the table starts free";
  const qint64 revenueBefore = summary.value().valueOrNull()->revenue();
  const std::optional<Product> espresso = waiter.product(kBranch, "p-espresso");
  const std::optional<Product> latte = waiter.product(kBranch, "p-latte");
  const std::optional<Product> simit = waiter.product(kBranch, "p-simit");
  ASSERT_TRUE(espresso && latte && simit);
  slowTheWire();

  // The waiter takes three products and sends them.
  CartNotifier &cart = waiter.cart(kTable);
  cart.add(*espresso);
  cart.add(*espresso);
  cart.add(*latte);
  cart.add(*simit);
  if (wire.loseOrderAnswer) {
    faults().dropAfterCommit("POST", QStringLiteral("/tables/*/orders"), -1);
    const std::optional<AppError> lost = runTask(cart.send(kBranch), 30s);
    ASSERT_TRUE(lost && lost->is<NetworkError>()) << (lost ? lost->toString().toStdString() : "");
    // Cleared before the retry: Qt's own resends of the retry would be dropped as well.
    faults().clear();
    slowTheWire();
    EXPECT_EQ(cart.value().count(), 4) << "the unconfirmed lines stay in the cart";
  }
  const std::optional<AppError> sent = runTask(cart.send(kBranch), 30s);
  ASSERT_FALSE(sent) << sent->toString().toStdString();
  EXPECT_EQ(cart.value().count(), 0);
  ASSERT_TRUE(bill.heldBill());
  const QString sessionId = bill.heldBill()->id();

  if (wire.dropSockets) {
    std::vector<int> connects;
    for (auto &client : clients) connects.push_back(client->realtimeConnects());
    EXPECT_EQ(dropRealtimeSockets(), 3);
    ASSERT_TRUE(waitUntil(
        [&] {
          for (size_t i = 0; i < clients.size(); ++i)
            if (clients[i]->realtimeConnects() <= connects[i]) return false;
          return true;
        },
        patience()))
        << "every client reconnects by itself";
  }

  // The kitchen's board shows the ticket, from the event or from the reload on reconnecting.
  ASSERT_TRUE(waitUntil([&] { return board.lineIdsOf(kTable).size() == 3; }, patience()))
      << board.tickets().dump();
  const QStringList lineIds = board.lineIdsOf(kTable);
  ASSERT_TRUE(waitUntil([&] { return tableIn(floor, kTable) && tableIn(floor, kTable)->bill(); },
                        patience()))
      << "the floor shows the table occupied";

  for (const char *status : {"preparing", "ready"}) {
    ASSERT_EQ(runTask(board.markPrep(lineIds, QString::fromLatin1(status)), 30s), QString());
    EXPECT_TRUE(waitUntil([&] { return allLinesAre(bill, status); }, patience()))
        << "the waiter's bill follows the kitchen to " << status;
    EXPECT_TRUE(waitUntil(
        [&] { return board.prepStatesOf(kTable) == QStringList(3, QString::fromLatin1(status)); },
        patience()));
  }
  ASSERT_EQ(runTask(board.markPrep(lineIds, QStringLiteral("served")), 30s), QString());
  EXPECT_TRUE(waitUntil([&] { return allLinesAre(bill, "served"); }, patience()));
  EXPECT_TRUE(waitUntil([&] { return board.lineIdsOf(kTable).isEmpty(); }, patience()))
      << "served tickets leave the board";

  // The waiter splits the bill between cash and card and leaves the surplus as a tip.
  const qint64 total = bill.heldBill()->total();
  EXPECT_EQ(total, 2 * 7000 + 11000 + 9500);
  const qint64 cash = 20000;
  const QList<Payment> payments{Payment({QStringLiteral("cash"), cash, {}, {}}),
                                Payment({QStringLiteral("card"), total - cash + kTip, {}, {}})};
  if (wire.refuseAccessOnce)
    faults().failNext("POST", QStringLiteral("/sessions/*/close"), 401,
                      QStringLiteral("unauthorized"));
  const std::optional<AppError> closed =
      runTask(bill.close(payments, std::nullopt, QStringLiteral("tip")), 30s);
  ASSERT_FALSE(closed) << closed->toString().toStdString();
  EXPECT_FALSE(bill.heldBill());

  // One order, every line once, the money as paid.
  Json onServer = sessionOnServer(sessionId);
  EXPECT_EQ(sessionsOnServer(kTable), 1);
  EXPECT_EQ(onServer["order_count"], 1);
  EXPECT_EQ(onServer["status"], "closed");
  EXPECT_EQ(quantitiesByProduct(onServer),
            (std::map<std::string, qint64>{{"p-espresso", 2}, {"p-latte", 1}, {"p-simit", 1}}));
  EXPECT_EQ(onServer["total"], total);
  EXPECT_EQ(onServer["tip"], kTip);

  EXPECT_TRUE(waitUntil([&] { return tableIn(floor, kTable) && !tableIn(floor, kTable)->bill(); },
                        patience()))
      << "the floor shows the table free";
  EXPECT_TRUE(
      waitUntil([&] { return summary.value().valueOrNull()->revenue() == revenueBefore + total; },
                patience()))
      << "the summary's revenue counts the bill, without the tip";

  for (auto &client : clients) {
    EXPECT_TRUE(client->signedIn());
    EXPECT_FALSE(client->everSignedOut());
  }
  const qsizetype renewals = requests("POST", QStringLiteral("/auth/refresh"));
  EXPECT_EQ(renewals, wire.refuseAccessOnce ? 1 : 0) << "one renewal mends the refused access";

  std::printf(
      "[ figures  ] %s: %zu requests, %lld order posts, %lld renewals, "
      "%d kitchen board loads\n",
      wire.name, log().entries().size(),
      static_cast<long long>(requests("POST", QStringLiteral("/tables/*/orders"))),
      static_cast<long long>(renewals), board.loads());
}

INSTANTIATE_TEST_SUITE_P(Wire, TableServiceFlowTest, ::testing::Values(kCalm, kStorm),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e_testing
