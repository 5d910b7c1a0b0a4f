/*
 * Measures how long the floor and the order screen take from receiving their data to a settled
 * paint, and how long one scroll step takes to paint. Most runs also time a copy of the same
 * content built from stock widgets, which gives a ratio to judge the glass by. Generated tables,
 * categories and products go straight into the holders of an offline client's scope, and the
 * screen built on that scope picks them up. Figures leave as counters of the benchmark state and,
 * by list size, through a shared growth table that is printed after the last run. A separate run
 * scrolls the floor for a minute under the frame watchdog.
 */
#include "core/api/api_client.h"
#include "core/state/state_scope.h"
#include "core/storage/token_store.h"
#include "design/ambient_background.h"
#include "design/app_fonts.h"
#include "design/frame_watchdog.h"
#include "design/glass_quality_notifier.h"
#include "design/glass_quality_storage.h"
#include "design/kit_scroll_style.h"
#include "design/page_scaffold.h"
#include "features/branches/branches_notifier.h"
#include "features/floor/floor_screen.h"
#include "features/floor/floor_table_tile.h"
#include "features/floor/table_grid.h"
#include "features/floor/tables_family.h"
#include "features/menu/branch_products_family.h"
#include "features/menu/order_categories_notifier.h"
#include "features/order/order_screen.h"
#include "features/order/product_tile.h"
#include "support/bench_frames.h"
#include "support/offline_client.h"
#include "support/screen_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The client's branch, the tables, the order route and both family lookups share this id. Data set
// under another id would land in a holder other than the one the benchmarks fill and wait on.
const QString kBranch = QStringLiteral("b-bench");

// A client that talks to nothing: the data comes in through the holders themselves.
struct OfflineClient : OfflineBenchClient {
  OfflineClient() : OfflineBenchClient({benchBranch(kBranch)}) {}
};

// Whether `screen` shows a tile of `Tile` (asking the screen for its tiles makes them all).
template <typename Tile>
bool shows(const QWidget &screen) {
  // The search is recursive and also returns hidden tiles, hence the visibility test below. A tile
  // scrolled out of the viewport still counts as visible, since Qt's flag says nothing about
  // clipping.
  const QList<Tile *> made = screen.findChildren<Tile *>();
  return std::any_of(made.cbegin(), made.cend(),
                     [](const Tile *tile) { return tile->isVisible(); });
}

// A new client per call brings its own scope and a token store under a fresh random name, so an
// iteration starts with none of the data set in the one before.
std::unique_ptr<OfflineClient> offlineScope() {
  return std::make_unique<OfflineClient>();
}

// Tables of one area are consecutive, 30 to an area: i = 31 is "Table 32" in "Area 2". plainFloor
// relies on this order for its grouping.
QList<TableInfo> tables(int count) {
  QList<TableInfo> out;
  // Milliseconds scaled to microseconds, the unit the bill's opening time is built from.
  const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000;
  for (int i = 0; i < count; ++i) {
    TableInfo::Fields fields;
    fields.id = QStringLiteral("t-%1").arg(i);
    fields.branchId = kBranch;
    fields.name = QStringLiteral("Table %1").arg(i + 1);
    fields.area = QStringLiteral("Area %1").arg(i / 30 + 1);
    fields.isActive = true;
    fields.capacity = 4;
    // Every third table has an open bill, starting with the first: 17 of 50, 100 of 300.
    if (i % 3 == 0) {
      OpenBillSummary::Fields bill;
      bill.id = fields.id + QStringLiteral("-bill");
      bill.total = 12500 + i * 100;
      bill.itemCount = 3;
      // Table i was opened i minutes ago, a minute being 60,000,000 microseconds. The cast comes
      // before the product because from i = 36 on the result no longer fits a 32-bit int.
      bill.openedAt = DateTime::fromMicrosecondsSinceEpoch(now - qint64(i) * 60'000'000, true);
      fields.bill = OpenBillSummary(bill);
    }
    out << TableInfo(fields);
  }
  return out;
}

// The ids "c-0", "c-1" and so on are what products() refers to, so both must be called with the
// same category count.
QList<Category> categories(int count) {
  QList<Category> out;
  for (int i = 0; i < count; ++i) {
    Category::Fields fields;
    fields.id = QStringLiteral("c-%1").arg(i);
    fields.name = QStringLiteral("Category %1").arg(i + 1);
    fields.sort = i;
    fields.isActive = true;
    out << Category(fields);
  }
  return out;
}

QList<Product> products(int count, int categoryCount) {
  QList<Product> out;
  for (int i = 0; i < count; ++i) {
    Product::Fields fields;
    fields.id = QStringLiteral("p-%1").arg(i);
    // Products are dealt out in turn: with 20 categories, i = 25 goes to "c-5", and 200 products
    // make ten per category. The count must not be zero, as it is the divisor.
    fields.categoryId = QStringLiteral("c-%1").arg(i % categoryCount);
    fields.name = QStringLiteral("Product number %1 of the house").arg(i + 1);
    fields.price = 5000 + i;
    fields.isActive = true;
    // 17 shares no factor with the 20 categories in use, so the unavailable products spread over
    // them: i = 0, 17 and 34 fall into c-0, c-17 and c-14.
    if (i % 17 == 0) fields.isAvailable = false;
    out << Product(fields);
  }
  return out;
}

// The same floor drawn with stock widgets: a frame with three labels per table, grouped by
// area under a label, in the same grid.
QWidget *plainFloor(const QList<TableInfo> &list, QWidget *window) {
  // The window owns the area, so the caller deletes nothing. Callers cast the returned widget back
  // to a scroll area, so the return value must stay this object.
  auto *area = new QScrollArea(window);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  auto *content = new QWidget;
  auto *layout = new QVBoxLayout(content);
  QString shownArea;
  QList<QWidget *> tiles;
  // Puts the tiles gathered so far into one grid and empties the list for the next area. The early
  // return covers the first table, whose area change comes before any tile exists.
  auto flush = [&] {
    if (tiles.isEmpty()) return;
    layout->addWidget(new TableGrid(tiles, 1.08, tableGridMinTileHeight()));
    tiles.clear();
  };
  for (const TableInfo &table : list) {
    // Compares with the previous table only, so an area that came back later in the list would get
    // a second label and grid.
    if (table.area() != shownArea) {
      flush();
      shownArea = table.area();
      layout->addWidget(new QLabel(shownArea));
    }
    auto *tile = new QFrame;
    tile->setFrameShape(QFrame::StyledPanel);
    tile->setAutoFillBackground(true);
    auto *lines = new QVBoxLayout(tile);
    lines->addWidget(new QLabel(table.name()));
    lines->addStretch(1);
    // The texts are fixed; the table only decides which of the two is shown. The amount is not the
    // bill's own total.
    lines->addWidget(
        new QLabel(table.bill() ? QStringLiteral("125,00 TL") : QStringLiteral("Free")));
    lines->addWidget(new QLabel(QStringLiteral("Take order · 4 seats")));
    tiles << tile;
  }
  // No area change follows the last table, so its group is added here. Without this, 50 tables
  // would show the first 30 and lose the other 20.
  flush();
  layout->addStretch(1);
  // Hands the content to the area, after its layout is in place as QScrollArea requires.
  area->setWidget(content);
  // The window has no layout, so the area takes the window's size as it is now: resize the window
  // before calling this.
  area->setGeometry(window->rect());
  return area;
}

// The same menu drawn with stock widgets: a button per product in rows of the same cells,
// under a label per category.
QWidget *plainOrder(const QList<Category> &cats, const QList<Product> &list, QWidget *window) {
  auto *area = new QScrollArea(window);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  auto *content = new QWidget;
  auto *layout = new QVBoxLayout(content);
  for (const Category &category : cats) {
    layout->addWidget(new QLabel(category.name()));
    auto *cells = new QWidget;
    auto *grid = new QGridLayout(cells);
    int index = 0;
    for (const Product &product : list) {
      // The whole list is walked once per category, so 10000 products in 20 categories cost 200000
      // comparisons. In the first-paint run that is part of the plain time.
      if (product.categoryId() != category.id()) continue;
      auto *tile = new QToolButton;
      tile->setText(product.name() + QStringLiteral("\n50,00 TL"));
      tile->setFixedSize(150, 190);
      // Five buttons to a row, counted within the category: its eighth button (index 7) sits in
      // row 1, column 2.
      grid->addWidget(tile, index / 5, index % 5);
      ++index;
    }
    layout->addWidget(cells);
  }
  layout->addStretch(1);
  area->setWidget(content);
  area->setGeometry(window->rect());
  return area;
}

// Times glass and plain frames in turn, so both see the same load; each frame from the
// scroll to the window's own repaint.
void scrollFrames(benchmark::State &state, const char *figure, QWidget &glassWindow,
                  QScrollArea &glassArea, QWidget &plainWindow, QScrollArea &plainArea) {
  screen_bench::ScrollFrames glass(glassWindow, glassArea);
  screen_bench::ScrollFrames plain(plainWindow, plainArea);
  // With no scroll range every step would leave the bar where it is, so the run ends before
  // anything is timed.
  if (!glass.scrolls() || !plain.scrolls()) {
    state.SkipWithError("the content does not scroll: its layout never settled");
    return;
  }
  double glassMs = 0, plainMs = 0, worst = 0;
  for (auto _ : state) {
    const double spent = glass.frame();
    // The benchmark's own time is that of the glass frame alone; the plain frame reaches the
    // report through its counter.
    state.SetIterationTime(spent / 1e3);
    glassMs += spent;
    worst = std::max(worst, spent);
    plainMs += plain.frame();
  }
  if (glass.stuck() > 0 || plain.stuck() > 0) state.SkipWithError("a frame did not move the view");
  const double n = double(state.iterations());
  state.counters["ms_per_frame"] = glassMs / n;
  state.counters["plain_ms"] = plainMs / n;
  // Both sums cover the same iterations, so their quotient equals that of the means: 12 ms against
  // 4 ms gives 3.
  state.counters["ratio"] = glassMs / plainMs;
  state.counters["worst_ms"] = worst;
  // The peak is not reset in this function, so it includes building both windows and whatever ran
  // since the last resetPeak().
  state.counters["peak_MB"] = peakMegabytes();
  // Reads the list size from state.range(0), so a benchmark that ends here must be registered with
  // an Arg.
  screen_bench::Growth::table().record(figure, state,
                                       {"ms_per_frame", "plain_ms", "worst_ms", "peak_MB"});
}

// The two times are sums over the iterations, which reportFirstPaint divides; the peak is the
// highest of any iteration and is reported as it is.
struct FirstPaintTimes {
  double glassMs = 0;
  double plainMs = 0;
  double peakMb = 0;
};

// How many of the window's repaints painted a tile of `Tile`: a page painted before it has
// settled shows its tiles more than once.
template <typename Tile>
class TileFrames : public QObject {
 public:
  // Filtering at the application shows the paint events of all tiles, including those made later,
  // without a filter on each one.
  explicit TileFrames(QWidget &window) : m_window(window) {
    QApplication::instance()->installEventFilter(this);
  }
  ~TileFrames() override { QApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject *watched, QEvent *event) override {
    // An update request to the window opens a new repaint and re-arms the flag; the first tile
    // painted after it counts, the others do not. Thirty tiles painted in one repaint add 1. A
    // request that HeldRepaint swallows passes here first, but merely re-arms the flag.
    if (watched == &m_window && event->type() == QEvent::UpdateRequest) {
      m_counted = false;
    } else if (event->type() == QEvent::Paint && !m_counted && qobject_cast<Tile *>(watched)) {
      m_counted = true;
      ++frames;
    }
    return false;
  }
  int frames = 0;

 private:
  QWidget &m_window;
  // Starts as counted, so tile paints before the first update request seen by this filter are left
  // out.
  bool m_counted = true;
};

// Call it after the timing loop, when the iteration count is final. A run that gave up returns
// earlier and leaves no row in the growth table.
void reportFirstPaint(benchmark::State &state, const char *figure, const FirstPaintTimes &t) {
  const double n = double(state.iterations());
  state.counters["ms_to_first_paint"] = t.glassMs / n;
  state.counters["plain_ms"] = t.plainMs / n;
  state.counters["ratio"] = t.glassMs / t.plainMs;
  state.counters["peak_MB"] = t.peakMb;
  screen_bench::Growth::table().record(figure, state, {"ms_to_first_paint", "plain_ms", "peak_MB"});
}

// Hands a screen its data and waits for its settled page's paint. A function of its own so
// that a profiler can count just this span: callgrind --toggle-collect='*dataToSettledPaint*'.
[[gnu::noinline]] bool dataToSettledPaint(QWidget &window, QScrollArea &area,
                                          const std::function<void()> &setData,
                                          const std::function<bool()> &shown) {
  // Runs inside the caller's clock, so whatever the holder's listeners do at once is timed too.
  setData();
  return screen_bench::settleShown(window, area, shown);
}

// From the data to the first complete paint of the plain screen `build` makes.
template <typename Build>
double plainFirstPaint(Build build) {
  // The empty window is shown and its events handled before the clock starts, while building the
  // stock widgets is timed.
  QWidget window;
  window.resize(1280, 820);
  window.show();
  QApplication::processEvents();
  QElapsedTimer clock;
  clock.start();
  auto *area = static_cast<QScrollArea *>(build(&window));
  // A child added to a window already on show stays hidden until it is shown itself.
  area->show();
  // With a condition that holds from the start, this waits for a steady height: at least four
  // turns, one to note the height and three that repeat it.
  screen_bench::settleShown(window, *area, [] { return true; });
  return double(clock.nsecsElapsed()) / 1e6;
}

void BM_FloorFirstPaint(benchmark::State &state) {
  const QList<TableInfo> list = tables(int(state.range(0)));
  FirstPaintTimes t;
  for (auto _ : state) {
    t.plainMs += plainFirstPaint([&](QWidget *w) { return plainFloor(list, w); });
    // The plain window is gone by now, so the peak counts from what the process still holds and
    // covers the glass screen.
    resetPeak();
    // Declared before the window so that it is destroyed after it: the screen inside the window
    // works on this scope.
    auto client = offlineScope();
    StateScope *scope = &client->scope;
    QWidget window;
    window.resize(1280, 820);
    auto *floor = new FloorScreen(*scope, &window);
    floor->setGeometry(window.rect());
    window.show();
    // Lets the page settle without data first, so that building the screen stays out of the timed
    // span.
    screen_bench::settleShown(window, *floor->page()->scrollArea(), [] { return true; });
    QElapsedTimer clock;
    clock.start();
    if (!dataToSettledPaint(
            window, *floor->page()->scrollArea(),
            [&] { scope->read<TablesFamily>().tables(kBranch)->setData(list); },
            [&] { return shows<FloorTableTile>(*floor); })) {
      state.SkipWithError("the floor showed no table");
      return;
    }
    const double spent = double(clock.nsecsElapsed()) / 1e6;
    t.glassMs += spent;
    state.SetIterationTime(spent / 1e3);  // only the data-to-paint span counts
    t.peakMb = std::max(t.peakMb, peakMegabytes());
  }
  reportFirstPaint(state, "floor first paint", t);
}

// The floor of 300 tables in a window of the client's size, its layout settled; `inShell`
// puts it on an ambient background as the signed-in shell does, its tiles frosted from it.
struct FloorWindow {
  // The number of tables is that of the list given: 50 to 1000 from floorScroll, 300 from the
  // watchdog run.
  explicit FloorWindow(const QList<TableInfo> &list, bool inShell) {
    window.resize(1280, 820);
    QWidget *host = &window;
    if (inShell) {
      auto *shell = new AmbientBackground(&window);
      shell->setGeometry(window.rect());
      host = shell;
    }
    // In the shell the floor starts without a parent and is handed to the background below, which
    // is why it gets a geometry here only outside the shell.
    floor = new FloorScreen(client->scope, inShell ? nullptr : host);
    if (inShell)
      static_cast<AmbientBackground *>(host)->setChild(floor);
    else
      floor->setGeometry(window.rect());
    window.show();
    client->scope.read<TablesFamily>().tables(kBranch)->setData(list);
    shown =
        screen_bench::settleShown(window, area(), [this] { return shows<FloorTableTile>(*floor); });
  }
  QScrollArea &area() const { return *floor->page()->scrollArea(); }

  // Must stay above the window: members are destroyed in reverse, so the floor goes before the
  // scope it reads from.
  std::unique_ptr<OfflineClient> client = offlineScope();
  QWidget window;
  FloorScreen *floor = nullptr;
  bool shown = false;
};

// Keeps the glass and the plain window alive together, as their frames are timed in turn. Building
// and settling both happens before the first timed frame.
void floorScroll(benchmark::State &state, bool inShell) {
  const QList<TableInfo> list = tables(int(state.range(0)));
  FloorWindow glass(list, inShell);
  if (!glass.shown) {
    state.SkipWithError("the floor showed no table");
    return;
  }
  QWidget plainWindow;
  plainWindow.resize(1280, 820);
  auto *plain = static_cast<QScrollArea *>(plainFloor(list, &plainWindow));
  plainWindow.show();
  screen_bench::settleShown(plainWindow, *plain, [] { return true; });
  scrollFrames(state, inShell ? "floor scroll in the shell" : "floor scroll", glass.window,
               glass.area(), plainWindow, *plain);
}

void BM_FloorScroll(benchmark::State &state) {
  floorScroll(state, false);
}

// The floor as a tab of the signed-in shell shows it.
void BM_FloorScrollInShell(benchmark::State &state) {
  floorScroll(state, true);
}

// Sixty seconds of scrolling the floor in the shell at full glass, each frame painted and
// flushed by the backing store under the frame watchdog: the level must stay full.
void BM_FloorWatchdog60s(benchmark::State &state) {
  // Answers a load at once with no saved level and drops every save, so the run neither starts
  // from a stored quality nor leaves one behind.
  struct NoStorage : GlassQualityStorage {
    void load(std::function<void(std::optional<QString>)> done) override { done(std::nullopt); }
    void save(const QString &) override {}
  } storage;
  GlassQualityNotifier quality(storage, QString());
  FrameWatchdog watchdog(quality);
  FloorWindow glass(tables(300), true);
  QScrollArea &area = glass.area();
  // Watching starts once the floor has been built and settled, so those slower first turns are not
  // among the watched frames.
  watchdog.watch(&glass.window);
  QScrollBar &bar = *area.verticalScrollBar();
  int frames = 0;
  int direction = 1;
  for (auto _ : state) {
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < 60'000) {
      // Turns round at either end and clamps the overshoot: with a maximum of 100 the bar goes 0,
      // 48, 96, 100, 52, 4, 0.
      int next = bar.value() + direction * 48;
      if (next >= bar.maximum() || next <= 0) direction = -direction;
      bar.setValue(std::clamp(next, 0, bar.maximum()));
      // One ordinary turn of the event loop per step, so the repaint takes its usual way instead
      // of being sent by finishFrame. The frame count is thus a count of steps.
      QApplication::processEvents();
      ++frames;
    }
  }
  state.counters["frames"] = frames;
  state.counters["quality_index"] = int(quality.value());  // 0 full, 1 reduced, 2 solid
  state.counters["auto_lowered"] = quality.autoLowered();
  if (quality.value() != GlassQuality::full) state.SkipWithError("the watchdog lowered the glass");
}

void BM_OrderFirstPaint(benchmark::State &state) {
  const QList<Category> cats = categories(20);
  // The 20 must match the number of categories above, or some products would name a category that
  // does not exist.
  const QList<Product> list = products(int(state.range(0)), 20);
  FirstPaintTimes t;
  int frames = 0, tiles = 0;
  for (auto _ : state) {
    t.plainMs += plainFirstPaint([&](QWidget *w) { return plainOrder(cats, list, w); });
    resetPeak();
    auto client = offlineScope();
    StateScope *scope = &client->scope;
    // The categories are in place before the screen is built, so the arrival of the products is
    // what gets timed.
    scope->read<OrderCategoriesNotifier>().setData(cats);
    QWidget window;
    window.resize(1280, 820);
    auto *order = new OrderScreen(
        *scope, OrderRouteArgs{QStringLiteral("t-0"), QStringLiteral("Table 1"), kBranch}, &window);
    order->setGeometry(window.rect());
    window.show();
    screen_bench::settleShown(window, *order->page()->scrollArea(), [] { return true; });
    // Made after the empty page has settled, and after the window, which it refers to and must not
    // outlive.
    TileFrames<ProductTile> painted(window);
    QElapsedTimer clock;
    clock.start();
    if (!dataToSettledPaint(
            window, *order->page()->scrollArea(),
            [&] { scope->read<BranchProductsFamily>().products(kBranch)->setData(list); },
            [&] { return shows<ProductTile>(*order); })) {
      state.SkipWithError("the order screen showed no product");
      return;
    }
    const double spent = double(clock.nsecsElapsed()) / 1e6;
    t.glassMs += spent;
    state.SetIterationTime(spent / 1e3);  // only the data-to-paint span counts
    t.peakMb = std::max(t.peakMb, peakMegabytes());
    frames = std::max(frames, painted.frames);
    // Counts hidden tiles as well. The search comes after the clock has been read, so it does not
    // add to the time.
    tiles = std::max(tiles, int(order->findChildren<ProductTile *>().size()));
  }
  // The most repaints that showed tiles and the most tiles made, in any iteration.
  state.counters["frames"] = frames;
  state.counters["tiles_made"] = tiles;
  reportFirstPaint(state, "order first paint", t);
}

void BM_OrderScroll(benchmark::State &state) {
  const QList<Category> cats = categories(20);
  const QList<Product> list = products(int(state.range(0)), 20);
  auto client = offlineScope();
  StateScope *scope = &client->scope;
  scope->read<OrderCategoriesNotifier>().setData(cats);
  QWidget window;
  window.resize(1280, 820);
  auto *order = new OrderScreen(
      *scope, OrderRouteArgs{QStringLiteral("t-0"), QStringLiteral("Table 1"), kBranch}, &window);
  order->setGeometry(window.rect());
  window.show();
  scope->read<BranchProductsFamily>().products(kBranch)->setData(list);
  // Nothing up to here is timed; the wait makes sure the scroll range is final before the first
  // step.
  if (!screen_bench::settleShown(window, *order->page()->scrollArea(),
                                 [&] { return shows<ProductTile>(*order); })) {
    state.SkipWithError("the order screen showed no product");
    return;
  }
  QWidget plainWindow;
  plainWindow.resize(1280, 820);
  auto *plain = static_cast<QScrollArea *>(plainOrder(cats, list, &plainWindow));
  plainWindow.show();
  screen_bench::settleShown(plainWindow, *plain, [] { return true; });
  scrollFrames(state, "order scroll", window, *order->page()->scrollArea(), plainWindow, *plain);
}

// The fixed iteration count is what the sums are divided by, and manual time makes the library
// report the spans passed to SetIterationTime.
BENCHMARK(BM_FloorFirstPaint)
    ->Arg(50)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
// 120 steps of 48 pixels travel at most 5760 pixels, so a long list is not scrolled to its end.
BENCHMARK(BM_FloorScroll)
    ->Arg(50)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);
BENCHMARK(BM_FloorScrollInShell)
    ->Arg(50)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);
// Has no Arg and no manual time: the body never asks for a range, and the library's own clock
// measures the full minute.
BENCHMARK(BM_FloorWatchdog60s)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_OrderFirstPaint)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_OrderScroll)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

}  // namespace

int main(int argc, char **argv) {
  // Has to come before the application object, which picks its platform plugin from the
  // environment as it is constructed.
  screen_bench::startLikeClient();
  QApplication app(argc, argv);
  // The font and scroll bars the client itself starts with, for both the glass and the plain
  // screens.
  screen_bench::styleLikeClient();
  return screen_bench::runBenchmarks(argc, argv);
}
