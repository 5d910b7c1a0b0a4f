/*
 * Measures how the history screen copes with 100, 2,000 and 10,000 closed bills: the time to the
 * first painted bill and the time to scroll through them. The bills are made as JSON pages, read
 * back into HistoryEntry objects and set on the scope's HistoryNotifier, so no server takes part.
 * A HistoryWindow holds the client, window and screen of one run, and must have waited out the
 * notifier's own load before a benchmark sets its bills. Both benchmarks then wait for a visible
 * HistoryRow, skip with an error if there is none, and add their counters to the shared Growth
 * table.
 */
#include "core/api/api_client.h"
#include "core/state/state_scope.h"
#include "core/storage/token_store.h"
#include "design/app_fonts.h"
#include "features/branches/branches_notifier.h"
#include "features/history/history_notifier.h"
#include "features/history/history_row.h"
#include "features/history/history_screen.h"
#include "models/json_parse.h"
#include "support/bench_frames.h"
#include "support/offline_client.h"
#include "support/screen_bench.h"

#include <QApplication>
#include <QScrollArea>
#include <QUuid>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The offline client is given this branch. historyPages writes the same id into its bills as a
// literal, so the two must change together.
const QString kHistoryBenchBranch = QStringLiteral("b-bench");

// A client that talks to nothing: the history arrives through its holder.
struct HistoryBenchClient : OfflineBenchClient {
  HistoryBenchClient() : OfflineBenchClient({benchBranch(kHistoryBenchBranch)}) {}
};

// `bills` closed bills in pages of a hundred as the server writes them (the answers' bodies),
// newest first, one every 28 minutes or so (2,000 bills span 40 days).
std::vector<std::string> historyPages(int bills) {
  std::vector<std::string> pages;
  // Starting a day back keeps the closing times in the past; 10,000 bills reach back 9,999 * 1,700
  // s, about 197 days.
  const QDateTime newest = QDateTime::currentDateTimeUtc().addDays(-1);
  // The last page may be short: 250 bills give pages of 100, 100 and 50. Zero bills give no page
  // at all.
  for (int page = 0; page * 100 < bills; ++page) {
    Json items = Json::array();
    for (int i = 0; i < 100 && page * 100 + i < bills; ++i) {
      const int n = page * 100 + i;
      const QDateTime closed = newest.addSecs(-qint64(n) * 1700);
      const auto iso = [](const QDateTime &t) {
        return t.toString(Qt::ISODateWithMs).toStdString();
      };
      // The three lines are created 1,500 s before closing, and the bill opens at least 1,800 s
      // before it, so a line is never older than its bill.
      Json lines = Json::array();
      // Line ids stay unique across bills: bill 0 has oi-0 to oi-2, bill 1 has oi-3 to oi-5.
      for (int l = 0; l < 3; ++l)
        lines.push_back({{"id", "oi-" + std::to_string(n * 3 + l)},
                         {"product_id", "p-" + std::to_string(l)},
                         {"product_name", "Product " + std::to_string(l)},
                         {"unit_price", 4500 + l * 1000},
                         {"quantity", 1 + l},
                         {"status", "active"},
                         {"waiter_id", n % 2 ? "u-a" : "u-b"},
                         {"created_at", iso(closed.addSecs(-1500))},
                         {"prep_status", "served"}});
      // The two payments add up to the total: bill 10 pays 8,000 + 6,510 = 14,510. Bills 5, 42, 79
      // and so on are void.
      items.push_back({{"id", "s-" + std::to_string(n)},
                       {"branch_id", "b-bench"},
                       {"table_id", "t-" + std::to_string(n % 30)},
                       {"table_name", "Table " + std::to_string(n % 30 + 1)},
                       {"status", n % 37 == 5 ? "void" : "closed"},
                       {"total", 14500 + n},
                       {"opened_at", iso(closed.addSecs(-1800 - n % 900))},
                       {"closed_at", iso(closed)},
                       {"items", lines},
                       {"payments",
                        {{{"id", "p1"}, {"method", "cash"}, {"amount", 8000}},
                         {{"id", "p2"}, {"method", "card"}, {"amount", 6500 + n}}}},
                       {"opened_by", "u-a"},
                       {"closed_by", "u-b"}});
    }
    pages.push_back(Json{{"items", items}}.dump());
  }
  return pages;
}

// Each answer read as the client reads it, one page at a time.
QList<HistoryEntry> readHistoryPages(const std::vector<std::string> &pages) {
  QList<HistoryEntry> entries;
  for (const std::string &body : pages) {
    // The parsed page lives for one turn of the loop, so two parsed pages are not held at once and
    // do not raise the measured peak.
    const Json page = parseJsonText(body);
    for (const Json &item : page["items"]) entries << HistoryEntry::fromJson(item);
  }
  return entries;
}

// Replaces the notifier's whole view, including the error its failed load left there. The entries
// come by value, so callers move them in and hold no second list.
void showHistory(StateScope &scope, QList<HistoryEntry> entries) {
  HistoryView view;
  view.value = HistoryState{std::move(entries), true, false};
  scope.read<HistoryNotifier>().setValue(std::move(view));
}

// The history screen in a window of the client's size, once the notifier's own first load
// (to a closed port) has failed, so the bench's bills are not replaced by it.
struct HistoryWindow {
  HistoryWindow() {
    window.resize(1280, 820);
    screen = new HistoryScreen(client->scope, &window);
    screen->setGeometry(window.rect());
    window.show();
    QElapsedTimer waited;
    waited.start();
    // Ends on the load's error or after 5 s, whichever comes first. Each turn processes events for
    // a few milliseconds, since the failure arrives through the event loop.
    while (waited.elapsed() < 5000 && !client->scope.read<HistoryNotifier>().value().error) {
      QApplication::sendPostedEvents();
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // There are no bills to wait for yet, so the condition is simply true and the wait is for the
    // empty screen to settle.
    screen_bench::settleShown(window, area(), [] { return true; });
  }
  QScrollArea &area() const { return *screen->scaffold()->scrollArea(); }
  // Whether the list shows a bill (asking the screen for its rows would make every one).
  bool showsBills() const {
    const QList<HistoryRow *> made = screen->body()->findChildren<HistoryRow *>();
    // isVisible also holds for a shown row that is scrolled out of view, so this tells that a row
    // is shown, not where it is.
    return std::any_of(made.cbegin(), made.cend(),
                       [](const HistoryRow *row) { return row->isVisible(); });
  }

  // Declared before the window and so destroyed after it: the screen in that window was built on
  // this client's scope.
  std::unique_ptr<HistoryBenchClient> client = std::make_unique<HistoryBenchClient>();
  QWidget window;
  HistoryScreen *screen = nullptr;
};

// Times the way from bills in memory to a painted list, with a new client and window for each
// iteration. Reading the pages is measured apart and reported as its own counter; the page texts
// are made once, outside the loop.
void BM_HistoryFirstPaint(benchmark::State &state) {
  const int bills = int(state.range(0));
  const std::vector<std::string> pages = historyPages(bills);
  double readMs = 0, paintMs = 0, peak = 0;
  for (auto _ : state) {
    resetPeak();
    HistoryWindow shown;
    QElapsedTimer clock;
    clock.start();
    QList<HistoryEntry> entries = readHistoryPages(pages);
    readMs += double(clock.nsecsElapsed()) / 1e6;
    // Restarting the clock keeps the reading out of the paint figure.
    clock.start();  // the last page has arrived
    showHistory(shown.client->scope, std::move(entries));
    if (!screen_bench::settleShown(shown.window, shown.area(),
                                   [&] { return shown.showsBills(); })) {
      state.SkipWithError("the history showed no bill");
      return;
    }
    const double spent = double(clock.nsecsElapsed()) / 1e6;
    paintMs += spent;
    // The library wants seconds: 250 ms is passed as 0.25.
    state.SetIterationTime(spent / 1e3);
    peak = std::max(peak, peakMegabytes());
  }
  const double n = double(state.iterations());
  state.counters["ms_reading_pages"] = readMs / n;
  state.counters["ms_to_first_paint"] = paintMs / n;
  state.counters["peak_MB"] = peak;
  screen_bench::Growth::table().record("history first paint", state,
                                       {"ms_reading_pages", "ms_to_first_paint", "peak_MB"});
}

void BM_HistoryScroll(benchmark::State &state) {
  // The page texts are a temporary that is freed at the end of this statement, before the peak is
  // reset.
  QList<HistoryEntry> entries = readHistoryPages(historyPages(int(state.range(0))));
  resetPeak();  // from the bills as read, as the client holds them
  HistoryWindow shown;
  showHistory(shown.client->scope, std::move(entries));
  if (!screen_bench::settleShown(shown.window, shown.area(), [&] { return shown.showsBills(); })) {
    state.SkipWithError("the history showed no bill");
    return;
  }
  screen_bench::ScrollFrames frames(shown.window, shown.area());
  if (!frames.scrolls()) {
    state.SkipWithError("the history does not scroll: its layout never settled");
    return;
  }
  // The last argument names the worst-frame counter, and the record below looks it up by that same
  // name.
  screen_bench::timeScrollFrames(state, frames, "worst_ms");
  state.counters["peak_MB"] = peakMegabytes();
  screen_bench::Growth::table().record("history scroll", state,
                                       {"ms_per_frame", "worst_ms", "peak_MB"});
}

// With manual time the result is the span passed to SetIterationTime, which leaves out opening the
// window and reading the pages.
BENCHMARK(BM_HistoryFirstPaint)
    ->Arg(100)
    ->Arg(2000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_HistoryScroll)
    ->Arg(100)
    ->Arg(2000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

}  // namespace

// startLikeClient has to stay ahead of QApplication and styleLikeClient behind it.
int main(int argc, char **argv) {
  screen_bench::startLikeClient();
  QApplication app(argc, argv);
  screen_bench::styleLikeClient();
  return screen_bench::runBenchmarks(argc, argv);
}
