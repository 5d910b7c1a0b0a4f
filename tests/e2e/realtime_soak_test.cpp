#include "features/floor/live_reload_delays.h"
#include "process_memory.h"
#include "restaurant_fixture.h"
#include "run_task.h"
#include "sanitizer.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace std::chrono_literals;
using testing_support::waitUntil;

namespace e2e_testing {
namespace {

struct SoakEvent {
  const char *type;
  const char *branch;
  Json data;
  bool reloadsTables;
  bool reloadsSummary;
  bool namesBillTable;
};

// One turn of the mix: what a busy hall sends, with events of another branch and of kinds
// the floor does not follow.
std::vector<SoakEvent> eventMix() {
  return {
      {"order.created",
       "b-hall",
       {{"table_id", "t-h2"}, {"session_id", "s-x"}, {"order_id", "o-x"}},
       true,
       true,
       false},
      {"order_item.prep_changed",
       "b-hall",
       {{"table_ids", Json::array({"t-h1", "t-h4"})},
        {"item_ids", Json::array({"i-1"})},
        {"status", "ready"}},
       false,
       false,
       true},
      {"table.updated", "b-hall", {{"table_id", "t-h1"}}, true, false, true},
      {"session.closed",
       "b-hall",
       {{"table_id", "t-h3"}, {"session_id", "s-y"}},
       true,
       true,
       false},
      {"order.created",
       "b-terrace",
       {{"table_id", "t-x"}, {"session_id", "s-z"}, {"order_id", "o-z"}},
       false,
       false,
       false},
      {"order_item.cancelled",
       "b-hall",
       {{"table_id", "t-h2"}, {"item_id", "i-2"}},
       true,
       true,
       false},
      {"receivable.collected", "b-hall", {{"receivable_id", "r-1"}}, false, false, false},
      {"order_item.prep_changed",
       "b-hall",
       {{"table_ids", Json::array({"t-h5"})},
        {"item_ids", Json::array({"i-3"})},
        {"status", "preparing"}},
       false,
       false,
       false},
  };
}

// How many debounced reloads a stream allows: one after each quiet gap at least as long as the
// delay (less `slack` for delivery jitter), and one after the last event.
qsizetype reloadsAllowed(const std::vector<qint64> &times, std::chrono::milliseconds delay,
                         std::chrono::milliseconds slack) {
  if (times.empty()) return 0;
  qsizetype allowed = 1;
  for (size_t i = 1; i < times.size(); ++i)
    if (times[i] - times[i - 1] >= (delay - slack).count()) ++allowed;
  return allowed;
}

class RealtimeSoakTest : public RestaurantFixture {};

TEST_F(RealtimeSoakTest, BurstsOfEventsReloadWithinTheDelaysAndLeakNothing) {
  // A manager's floor: the summary needs the reports right.
  RestaurantClient &client = signIn(kManager);
  TablesNotifier &tables = client.tables(kBranch);
  FloorSummaryNotifier &summary = client.floorSummary(kBranch);
  BillNotifier &bill = client.bill(kTable);
  ASSERT_TRUE(waitUntil([&] {
    return tables.value().hasValue() && summary.value().hasValue() && bill.value().hasValue();
  }));
  const LiveReloadDelays delays{};
  // Delivery jitter: a gap between two bursts may reach the client this much longer.
  constexpr auto kSlack = 100ms;

  // Bursts of 50 events, alternately 150 ms and 850 ms apart: 40 bursts, 2,000 events, 20 s.
  const std::vector<SoakEvent> mix = eventMix();
  constexpr int kBursts = 40;
  constexpr int kPerBurst = 50;
  std::vector<qint64> burstStarts;
  qint64 at = 0;
  for (int i = 0; i < kBursts; ++i) {
    burstStarts.push_back(at);
    at += i % 2 ? 850 : 150;
  }

  // Warm the caches and the allocator before the first measure, and let every reload of the
  // warm-up reach the server before the count starts.
  log().clear();
  qsizetype warmBillEvents = 0;
  for (int i = 0; i < 200; ++i) {
    const SoakEvent &event = mix[i % mix.size()];
    emitEvent(QString::fromLatin1(event.type), QString::fromLatin1(event.branch), event.data);
    warmBillEvents += event.namesBillTable;
  }
  ASSERT_TRUE(waitUntil(
      [&] {
        return requests("GET", QStringLiteral("/tables/t-h1/session")) >= warmBillEvents &&
               !tables.refreshPending();
      },
      10s));
  waitUntil([] { return false; }, delays.floorSummary + 500ms);
  log().clear();
  const qint64 memoryStart = residentKiB();

  std::vector<qint64> tableTimes, summaryTimes;
  qsizetype billEvents = 0, sent = 0;
  // What reached the client, counted where it arrives.
  qsizetype received = 0;
  QObject arrivals;
  QObject::connect(&client.realtime(), &RealtimeClient::eventReceived, &arrivals,
                   [&](const RealtimeEvent &) { ++received; });
  QElapsedTimer clock;
  clock.start();

  // The event loop's responsiveness: how late a 20 ms timer fires while the stream runs.
  std::vector<qint64> lateness;
  QElapsedTimer tickClock;
  tickClock.start();
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  probe.setInterval(20);
  QObject::connect(&probe, &QTimer::timeout,
                   [&] { lateness.push_back(std::max<qint64>(0, tickClock.restart() - 20)); });
  probe.start();

  int nextBurst = 0;
  QTimer emitter;
  emitter.setTimerType(Qt::PreciseTimer);
  emitter.setInterval(5);
  QObject::connect(&emitter, &QTimer::timeout, [&] {
    while (nextBurst < kBursts && clock.elapsed() >= burstStarts[size_t(nextBurst)]) {
      const qint64 now = clock.elapsed();
      for (int i = 0; i < kPerBurst; ++i, ++sent) {
        const SoakEvent &event = mix[size_t(sent) % mix.size()];
        emitEvent(QString::fromLatin1(event.type), QString::fromLatin1(event.branch), event.data);
        if (event.reloadsTables) tableTimes.push_back(now);
        if (event.reloadsSummary) summaryTimes.push_back(now);
        billEvents += event.namesBillTable;
      }
      ++nextBurst;
    }
  });
  emitter.start();
  ASSERT_TRUE(waitUntil([&] { return nextBurst == kBursts; }, 40s));
  emitter.stop();
  const qint64 streamMs = clock.elapsed();
  // Let the last debounced reloads run and answer.
  waitUntil([] { return false; }, delays.floorSummary + 1000ms);
  probe.stop();
  const qint64 memoryEnd = residentKiB();

  const qsizetype tableReloads = requests("GET", QStringLiteral("/branches/b-hall/tables"));
  const qsizetype summaryReloads = requests("GET", QStringLiteral("/reports/daily"));
  const qsizetype billReloads = requests("GET", QStringLiteral("/tables/t-h1/session"));
  std::sort(lateness.begin(), lateness.end());
  const qint64 worstLate = lateness.empty() ? 0 : lateness.back();
  const qint64 p99Late = lateness.empty() ? 0 : lateness[lateness.size() * 99 / 100];

  std::printf(
      "[ figures  ] %lld events in %lld ms; %zu requests: %lld table reloads (allowed %lld), "
      "%lld summary reloads (allowed %lld), %lld bill reloads for %lld events naming the "
      "table; timer late p99 %lld ms, worst %lld ms; memory %lld KiB -> %lld KiB\n",
      static_cast<long long>(sent), static_cast<long long>(streamMs), log().entries().size(),
      static_cast<long long>(tableReloads),
      static_cast<long long>(reloadsAllowed(tableTimes, delays.tables, kSlack)),
      static_cast<long long>(summaryReloads),
      static_cast<long long>(reloadsAllowed(summaryTimes, delays.floorSummary, kSlack)),
      static_cast<long long>(billReloads), static_cast<long long>(billEvents),
      static_cast<long long>(p99Late), static_cast<long long>(worstLate),
      static_cast<long long>(memoryStart), static_cast<long long>(memoryEnd));

  EXPECT_EQ(received, kBursts * kPerBurst) << "every event of the stream reached the client";
  EXPECT_GE(tableReloads, 1);
  EXPECT_LE(tableReloads, reloadsAllowed(tableTimes, delays.tables, kSlack));
  EXPECT_GE(summaryReloads, 1);
  EXPECT_LE(summaryReloads, reloadsAllowed(summaryTimes, delays.floorSummary, kSlack));
  // The bill follows every event that names its table at once, and no other.
  EXPECT_EQ(billReloads, billEvents);
  EXPECT_EQ(requests("*", QStringLiteral("/**")), tableReloads + summaryReloads + billReloads)
      << "nothing else reloads";
  EXPECT_LT(p99Late, 200) << "the event loop stays responsive";
  EXPECT_LT(worstLate, 2000);
  ASSERT_GT(memoryStart, 0);
  if (underAddressSanitizer()) {
    // Said in the output and in the report's properties, so a skipped figure is never taken
    // for a passed one.
    std::printf("[ skipped  ] the memory figure: not judged under AddressSanitizer\n");
    RecordProperty("memory_check", "skipped under AddressSanitizer");
  } else {
    EXPECT_LT(memoryEnd - memoryStart, 5 * 1024) << "memory stays flat";
  }
  EXPECT_TRUE(client.signedIn());
}

}  // namespace
}  // namespace e2e_testing
