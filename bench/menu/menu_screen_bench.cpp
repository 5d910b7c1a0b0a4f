/*
 * Times the menu screen with 200, 2,000 and 10,000 products: from the arrival of the products to
 * the painted page, while scrolling, and for one key typed into the search. Each benchmark makes
 * an offline client, sets the categories, opens a ShownMenu and then sets the products of the same
 * branch through BranchProductsFamily. The first-paint run times the wait for a visible product
 * tile, while the other two start measuring after that wait. The client is created before the
 * ShownMenu that uses its scope, and so outlives it.
 */
#include "core/api/api_client.h"
#include "core/state/state_scope.h"
#include "core/storage/token_store.h"
#include "design/app_fonts.h"
#include "design/page_scaffold.h"
#include "design/search_field.h"
#include "features/branches/branches_notifier.h"
#include "features/menu/branch_products_family.h"
#include "features/menu/menu_categories_notifier.h"
#include "features/menu/menu_product_tile.h"
#include "features/menu/menu_screen.h"
#include "support/bench_frames.h"
#include "support/offline_client.h"
#include "support/screen_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The client's branch and the key the products are stored under must be the same, or the screen
// would wait for products of another branch.
const QString kMenuBranch = QStringLiteral("b-bench");
// Products are dealt out over the categories in turn: 200 products put 4 in each of the first 20
// and 3 in each of the other 40.
constexpr int kMenuCategories = 60;

// A client that talks to nothing: the lists come in through the holders themselves.
struct OfflineMenuClient : OfflineBenchClient {
  OfflineMenuClient() : OfflineBenchClient({benchBranch(kMenuBranch)}) {}
};

// Odd categories have an icon and even ones none. Every ninth, starting with c-0, is inactive,
// which makes 7 of the 60.
QList<Category> menuCategories() {
  QList<Category> out;
  for (int i = 0; i < kMenuCategories; ++i) {
    Category::Fields fields;
    fields.id = QStringLiteral("c-%1").arg(i);
    fields.name = QStringLiteral("Category %1").arg(i + 1);
    fields.icon = i % 2 ? QStringLiteral("🍰") : QString();
    fields.sort = i;
    fields.isActive = i % 9 != 0;
    out << Category(fields);
  }
  return out;
}

// Builds products whose special cases fall at different steps (5, 7, 13 and 17), so they occur
// alone and combined. Product 0 has all four: inactive, unavailable, with allergens and with its
// own branch price. The next such product is 5 * 7 * 13 * 17 = 7,735, which only the largest run
// reaches.
QList<Product> menuProducts(int count) {
  QList<Product> out;
  for (int i = 0; i < count; ++i) {
    Product::Fields fields;
    fields.id = QStringLiteral("p-%1").arg(i);
    fields.categoryId = QStringLiteral("c-%1").arg(i % kMenuCategories);
    fields.name = QStringLiteral("Product number %1 of the house").arg(i + 1);
    fields.description = QStringLiteral("Slow-cooked with herbs, served warm with bread");
    fields.price = 5000 + i;
    fields.isActive = i % 13 != 0;
    if (i % 5 == 0) fields.allergens = {QStringLiteral("gluten"), QStringLiteral("milk")};
    // Must use the same test as priceOverride below, so that the two agree: product 7 has price
    // 5007 with 4507 for both, product 8 has 5008 and no override.
    fields.effectivePrice = i % 7 == 0 ? 4500 + i : 5000 + i;
    if (i % 7 == 0) fields.priceOverride = 4500 + i;
    fields.isAvailable = i % 17 != 0;
    out << Product(fields);
  }
  return out;
}

// Opens the menu in a window of the client's size. It keeps no hold on the client, so the caller
// must keep that alive for as long as this object.
struct ShownMenu {
  explicit ShownMenu(OfflineMenuClient &client) {
    window.resize(1280, 820);
    menu = new MenuScreen(client.scope, &window);
    menu->setGeometry(window.rect());
    window.show();
    QApplication::processEvents();
  }
  QWidget window;
  MenuScreen *menu;
};

// Whether the menu shows a product (asking it for its tiles could make them all).
bool showsProducts(MenuScreen &menu) {
  const QList<MenuProductTile *> made = menu.findChildren<MenuProductTile *>();
  return std::any_of(made.cbegin(), made.cend(),
                     [](const MenuProductTile *tile) { return tile->isVisible(); });
}

// Times the span from setting the products to the painted page, with a new client and screen for
// each iteration. The products are generated once, before the loop, so making them is not timed.
void BM_MenuFirstPaint(benchmark::State &state) {
  const int count = int(state.range(0));
  const QList<Category> categories = menuCategories();
  const QList<Product> products = menuProducts(count);
  double paintMs = 0, peak = 0;
  for (auto _ : state) {
    resetPeak();
    auto client = std::make_unique<OfflineMenuClient>();
    // Set before the screen opens, so the products are the one thing still to come when the clock
    // starts.
    client->scope.read<MenuCategoriesNotifier>().setData(categories);
    ShownMenu shown(*client);
    QScrollArea &area = *shown.menu->page()->scrollArea();
    // Lets the screen settle without products first; otherwise the cost of opening the window
    // would fall into the timed span.
    screen_bench::settleShown(shown.window, area, [] { return true; });
    QElapsedTimer clock;
    clock.start();
    client->scope.read<BranchProductsFamily>().products(kMenuBranch)->setData(products);
    // The complete page painted, not a half-built one.
    if (!screen_bench::settleShown(shown.window, area,
                                   [&] { return showsProducts(*shown.menu); })) {
      state.SkipWithError("the menu showed no product");
      return;
    }
    const double spent = double(clock.nsecsElapsed()) / 1e6;
    paintMs += spent;
    state.SetIterationTime(spent / 1e3);  // only the data-to-paint span counts
    peak = std::max(peak, peakMegabytes());
  }
  state.counters["ms_to_first_paint"] = paintMs / double(state.iterations());
  state.counters["peak_MB"] = peak;
  screen_bench::Growth::table().record("menu first paint", state, {"ms_to_first_paint", "peak_MB"});
}

void BM_MenuScroll(benchmark::State &state) {
  auto client = std::make_unique<OfflineMenuClient>();
  client->scope.read<MenuCategoriesNotifier>().setData(menuCategories());
  ShownMenu shown(*client);
  // Here the peak counts from the open menu without products, whereas the first-paint run resets
  // it before the client exists.
  resetPeak();
  client->scope.read<BranchProductsFamily>()
      .products(kMenuBranch)
      ->setData(menuProducts(int(state.range(0))));
  QScrollArea &area = *shown.menu->page()->scrollArea();
  if (!screen_bench::settleShown(shown.window, area, [&] { return showsProducts(*shown.menu); })) {
    state.SkipWithError("the menu showed no product");
    return;
  }
  // The scroll itself counts: sections coming into view are built in it.
  screen_bench::ScrollFrames frames(shown.window, area);
  if (!frames.scrolls()) {
    state.SkipWithError("the content does not scroll: its layout never settled");
    return;
  }
  // The counter name given here must match the one in the record below.
  screen_bench::timeScrollFrames(state, frames, "worst_frame_ms");
  state.counters["peak_MB"] = peakMegabytes();
  screen_bench::Growth::table().record("menu scroll", state,
                                       {"ms_per_frame", "worst_frame_ms", "peak_MB"});
}

// One key typed into the search, until the filtered page has painted.
void BM_MenuSearchKeystroke(benchmark::State &state) {
  auto client = std::make_unique<OfflineMenuClient>();
  client->scope.read<MenuCategoriesNotifier>().setData(menuCategories());
  ShownMenu shown(*client);
  client->scope.read<BranchProductsFamily>()
      .products(kMenuBranch)
      ->setData(menuProducts(int(state.range(0))));
  if (!screen_bench::settleShown(shown.window, *shown.menu->page()->scrollArea(),
                                 [&] { return showsProducts(*shown.menu); })) {
    state.SkipWithError("the menu showed no product");
    return;
  }
  QLineEdit *input = shown.menu->searchField()->input();
  QElapsedTimer clock;
  double worst = 0;
  qint64 nanos = 0;
  int typed = 0;
  // "1", "12", "1", "": from the whole menu to a narrow match and back, the widest changes.
  const QString keys = QStringLiteral("12\b\b");
  for (auto _ : state) {
    // Walks the four keys round and round, so the text is empty again after every fourth key and
    // the next round starts from the whole menu.
    const QChar typedKey = keys.at(typed++ % keys.size());
    const bool erase = typedKey == QLatin1Char('\b');
    // The key codes of the digits are consecutive, so '2' becomes Qt::Key_0 + 2, which is
    // Qt::Key_2.
    const int key = erase ? int(Qt::Key_Backspace) : Qt::Key_0 + typedKey.digitValue();
    // A line edit inserts the event's text for a digit but goes by the key code for Backspace,
    // which therefore carries no text.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, erase ? QString() : QString(typedKey));
    // Kept to tell a key that was ignored from one that was handled quickly.
    const QString before = input->text();
    clock.start();
    // sendEvent returns after the input has handled the key, so that work is timed along with the
    // frame finished next.
    QApplication::sendEvent(input, &press);
    screen_bench::finishFrame(shown.window);
    const qint64 spent = clock.nsecsElapsed();
    if (input->text() == before) state.SkipWithError("a key did not change the search");
    nanos += spent;
    // The same span in two units: 3,000,000 ns is 0.003 s for the library and 3 ms for the worst
    // keystroke.
    state.SetIterationTime(double(spent) / 1e9);
    worst = std::max(worst, double(spent) / 1e6);
  }
  state.counters["ms_per_keystroke"] = double(nanos) / 1e6 / double(state.iterations());
  state.counters["worst_keystroke_ms"] = worst;
  screen_bench::Growth::table().record("menu keystroke", state,
                                       {"ms_per_keystroke", "worst_keystroke_ms"});
}

BENCHMARK(BM_MenuFirstPaint)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_MenuScroll)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);
// 16 iterations are four full rounds of the four keys, so each key weighs the same in the average.
BENCHMARK(BM_MenuSearchKeystroke)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(16);

}  // namespace

// The order matters here too: startLikeClient comes before the QApplication, styleLikeClient after
// it.
int main(int argc, char **argv) {
  screen_bench::startLikeClient();
  QApplication app(argc, argv);
  screen_bench::styleLikeClient();
  return screen_bench::runBenchmarks(argc, argv);
}
