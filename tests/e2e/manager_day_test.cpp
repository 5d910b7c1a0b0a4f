/*
 * Plays one working day of a venue through the windows of an owner, a manager, a kitchen and a
 * waiter against one server, once on a calm wire and once on a faulty one. The steps come from
 * ManagerDayFixture and run in a fixed order, since later ones use what earlier ones made, such as
 * the table in made.tableId. The DayWire parameter decides which faults strike between steps and
 * which request counts are expected at the end. Those closing counts, read from the request log,
 * show that nothing was created twice and that access was renewed no more than the faults explain.
 */
#include "audit_trail.h"
#include "core/storage/file_saver.h"
#include "dev_server.h"
#include "features/reports/report_summary.h"
#include "features/reports/report_summary_notifier.h"
#include "manager_day_fixture.h"
#include "process_memory.h"
#include "run_task.h"
#include "service_steps.h"
#include "shell/home_shell_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

using namespace std::chrono_literals;
using testing_support::waitUntil;

namespace e2e_testing {

// Kept out of the anonymous namespace below, where argument-dependent lookup from googletest would
// not find it.
void PrintTo(const DayWire &wire, std::ostream *os) {
  *os << wire.name;
}

namespace {

const DayWire kQuietDay{"Calm"};
const DayWire kRoughDay{"Faulty", true, true, true, true};

class ManagerDayTest : public ManagerDayFixture {
 protected:
  // A client whose files land in `folder` instead of the user's Downloads.
  static std::function<void(RestaurantClient &)> downloadsIn(const QTemporaryDir &folder) {
    const QString path = folder.path();
    // Captures the path by value, so the callback does not depend on the QTemporaryDir object; the
    // directory itself still has to outlive the client, as it is removed with that object.
    return [path](RestaurantClient &client) {
      client.scope().override<FileSaver>(std::make_unique<FileSaver>(path, path));
    };
  }
};

TEST_P(ManagerDayTest, TheVenuesDayFromTheFirstTableToTheLastWordLeavesEveryStepOnce) {
  const DayWire wire = GetParam();
  ClientWindow &owner = openApp(kOwner, downloadsIn(ownerDownloads));
  // A fatal assertion inside a step returns from that step only. Without this check after it, the
  // day would go on with things that were never made.
  ASSERT_FALSE(HasFatalFailure());
  ClientWindow &manager = openApp(kManager, downloadsIn(managerDownloads));
  ASSERT_FALSE(HasFatalFailure());
  ClientWindow &kitchen = openApp(kKitchen);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(kitchen.shell()->currentTab(), AppRoute::KitchenRoute);

  // Today's figures as the manager finds them in the morning.
  ReportSummaryNotifier &summary = manager.client().stateScope().read<ReportSummaryNotifier>();
  // The summary loads asynchronously, and valueOrNull() is dereferenced right after this.
  ASSERT_TRUE(waitUntil([&] { return summary.value().hasValue(); }));
  // The starting point handed to readReports in the evening, taken before the day adds any sales.
  const qint64 revenueBefore = summary.value().valueOrNull()->report().revenue();

  const qint64 memoryStart = residentKiB();
  // Opening the apps has already left requests behind; clearing both records here makes the
  // closing counts cover the day alone.
  server->audit().clear();
  log().clear();
  slowTheWire();

  addBranch(owner);
  ASSERT_FALSE(HasFatalFailure());
  addTableWithItsQr(owner);
  ASSERT_FALSE(HasFatalFailure());
  addCategoryAndProduct(owner);
  ASSERT_FALSE(HasFatalFailure());
  setBranchPrice(owner);
  ASSERT_FALSE(HasFatalFailure());
  setBillRules(owner);
  ASSERT_FALSE(HasFatalFailure());
  inviteWaiter(owner);
  ASSERT_FALSE(HasFatalFailure());
  ClientWindow &waiter = waiterSignsInForTheFirstTime();
  // Stricter than the other checks: a non-fatal failure during the first sign-in ends the day too.
  ASSERT_FALSE(HasFailure());

  takeOrder(waiter, kitchen);
  ASSERT_FALSE(HasFatalFailure());
  // The refusal is set up before the sockets drop, so a reconnecting client runs into it. The
  // renewal it forces is the one that dropSockets adds to the expected count below.
  if (wire.dropSockets) {
    // One client's access has lapsed meanwhile: its new ticket needs a renewal first.
    faults().failNext("POST", QStringLiteral("/realtime/ticket"), 401,
                      QStringLiteral("unauthorized"));
    EXPECT_TRUE(dropSocketsAndAwaitReconnects(patience())) << "every client reconnects by itself";
  }
  moveThroughTheKitchen(kitchen, waiter);
  ASSERT_FALSE(HasFatalFailure());
  closeWithSplit(waiter);
  ASSERT_FALSE(HasFatalFailure());

  // Evening: every access lapses at once; each client renews on its next call, all at once.
  if (wire.refuseAccessOnce) server->sessions().revokeAccessTokens();
  // Read before the next step, so that renewals caused by the lapse fall on the evening's side of
  // the split.
  const qsizetype renewalsBeforeEvening = requests("POST", QStringLiteral("/auth/refresh"));
  readReports(manager, revenueBefore);
  ASSERT_FALSE(HasFatalFailure());
  exportTheDay(manager);
  ASSERT_FALSE(HasFatalFailure());
  findAndReopenTheBill(manager, owner);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(
      waitUntil([&] { return tableShows(waiter, made.tableId, TableState::occupied); }, patience()))
      << "the reopened bill is open on the waiter's floor";
  readTheActivityLog(manager);
  answerAReview(manager);
  ASSERT_FALSE(HasFatalFailure());
  // Comes last because the waiter's window is still needed above, to see the reopened bill.
  disableWaiter(owner, waiter);
  ASSERT_FALSE(HasFatalFailure());

  // Nothing made twice, and only the disabled waiter signed out.
  EXPECT_EQ(sessionsOnServer(made.tableId), 1);
  EXPECT_EQ(requests("POST", QStringLiteral("/branches")), 1);
  EXPECT_EQ(requests("POST", QStringLiteral("/products")), 1);
  EXPECT_EQ(requests("POST", QStringLiteral("/categories")), 1);
  EXPECT_EQ(requests("POST", QStringLiteral("/staff")), 1);
  // Only the wire's own retries repeat a request.
  EXPECT_EQ(requests("POST", QStringLiteral("/sessions/*/close")), wire.refuseAccessOnce ? 2 : 1);
  // When the answer to an order is lost, the order may be posted again, so the number of posts is
  // fixed only without that fault.
  if (!wire.loseOrderAnswer) {
    EXPECT_EQ(requests("POST", QStringLiteral("/tables/*/orders")), 1);
  }
  for (const ClientWindow *window : {&owner, &manager, &kitchen}) {
    EXPECT_TRUE(window->client().signedIn());
    EXPECT_FALSE(window->client().everSignedOut());
  }
  const qsizetype renewals = requests("POST", QStringLiteral("/auth/refresh"));
  // The calm day expects 0 and the faulty day 2, one for each of the two flags.
  EXPECT_EQ(renewalsBeforeEvening, int(wire.refuseAccessOnce) + int(wire.dropSockets))
      << "one renewal mends each refused access";
  if (wire.refuseAccessOnce) {
    // The manager and the owner call again for sure, the others maybe. A refusal that comes
    // back after its client has renewed already (a late answer) renews once more.
    EXPECT_GE(renewals - renewalsBeforeEvening, 2);
  } else {
    EXPECT_EQ(renewals, renewalsBeforeEvening);
  }

  const qint64 memoryEnd = residentKiB();
  // Memory and traffic are printed for comparison only; no limit is checked. The casts make the
  // arguments match %lld whatever type the counts have.
  std::printf(
      "[ figures  ] %s: %zu requests, %lld order posts, %lld renewals (%lld after every access "
      "lapsed), %d realtime connects; memory %lld KiB -> %lld KiB\n",
      wire.name, log().entries().size(),
      static_cast<long long>(requests("POST", QStringLiteral("/tables/*/orders"))),
      static_cast<long long>(renewals), static_cast<long long>(renewals - renewalsBeforeEvening),
      [&] {
        int connects = 0;
        for (auto &client : clients) connects += client->realtimeConnects();
        return connects;
      }(),
      static_cast<long long>(memoryStart), static_cast<long long>(memoryEnd));
}

INSTANTIATE_TEST_SUITE_P(Wire, ManagerDayTest, ::testing::Values(kQuietDay, kRoughDay),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e_testing
