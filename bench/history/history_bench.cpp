#include "core/api/api_client.h"
#include "core/state/state_scope.h"
#include "core/storage/token_store.h"
#include "design/app_fonts.h"
#include "features/branches/branches_notifier.h"
#include "features/history/history_notifier.h"
#include "features/history/history_screen.h"
#include "support/bench_frames.h"
#include "support/offline_client.h"

#include <QApplication>
#include <QUuid>

#include <memory>

namespace {

const QString kHistoryBenchBranch = QStringLiteral("b-bench");

// A client that talks to nothing: the history arrives through its holder.
struct HistoryBenchClient : OfflineBenchClient {
  HistoryBenchClient() : OfflineBenchClient({benchBranch(kHistoryBenchBranch)}) {}
};

// Twenty pages of a hundred bills as the server writes them, newest first over 40 days.
std::vector<Json> historyPages() {
  std::vector<Json> pages;
  const QDateTime newest = QDateTime::currentDateTimeUtc().addDays(-1);
  for (int page = 0; page < 20; ++page) {
    Json items = Json::array();
    for (int i = 0; i < 100; ++i) {
      const int n = page * 100 + i;
      const QDateTime closed = newest.addSecs(-qint64(n) * 1700);
      const auto iso = [](const QDateTime &t) {
        return t.toString(Qt::ISODateWithMs).toStdString();
      };
      Json lines = Json::array();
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
    pages.push_back({{"items", items}});
  }
  return pages;
}

QList<HistoryEntry> readHistoryPages(const std::vector<Json> &pages) {
  QList<HistoryEntry> entries;
  for (const Json &page : pages)
    for (const Json &item : page["items"]) entries << HistoryEntry::fromJson(item);
  return entries;
}

void showHistory(StateScope &scope, QList<HistoryEntry> entries) {
  HistoryView view;
  view.value = HistoryState{std::move(entries), true, false};
  scope.read<HistoryNotifier>().setValue(std::move(view));
}

void BM_HistoryTwentyPagesToFirstPaint(benchmark::State &state) {
  const std::vector<Json> pages = historyPages();
  QElapsedTimer clock;
  qint64 readNanos = 0;
  qint64 paintNanos = 0;
  for (auto _ : state) {
    auto client = std::make_unique<HistoryBenchClient>();
    QWidget window;
    window.resize(1280, 820);
    auto *screen = new HistoryScreen(client->scope, &window);
    screen->setGeometry(window.rect());
    window.show();
    QApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    clock.start();
    QList<HistoryEntry> entries = readHistoryPages(pages);
    readNanos += clock.nsecsElapsed();
    clock.start();  // the last page has arrived
    showHistory(client->scope, std::move(entries));
    QApplication::sendPostedEvents();
    render(window, frame);
    const qint64 spent = clock.nsecsElapsed();
    paintNanos += spent;
    state.SetIterationTime(double(spent) / 1e9);
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.counters["ms_reading_20_pages"] = double(readNanos) / 1e6 / double(state.iterations());
  state.counters["ms_to_first_paint"] = double(paintNanos) / 1e6 / double(state.iterations());
  state.counters["peak_MB"] = peakMegabytes();
}

void BM_HistoryScroll2000Bills(benchmark::State &state) {
  auto client = std::make_unique<HistoryBenchClient>();
  QWidget window;
  window.resize(1280, 820);
  auto *screen = new HistoryScreen(client->scope, &window);
  screen->setGeometry(window.rect());
  window.show();
  showHistory(client->scope, readHistoryPages(historyPages()));
  QApplication::processEvents();
  scrollFrames(state, window, *screen->scaffold());
}

BENCHMARK(BM_HistoryTwentyPagesToFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_HistoryScroll2000Bills)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

int main(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  registerAppFonts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
