#include "core/api/api_client.h"
#include "core/state/state_scope.h"
#include "core/storage/token_store.h"
#include "design/app_fonts.h"
#include "design/page_scaffold.h"
#include "design/search_field.h"
#include "features/branches/branches_notifier.h"
#include "features/menu/branch_products_family.h"
#include "features/menu/menu_categories_notifier.h"
#include "features/menu/menu_screen.h"
#include "support/bench_frames.h"
#include "support/offline_client.h"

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

const QString kMenuBranch = QStringLiteral("b-bench");
constexpr int kMenuCategories = 60;
constexpr int kMenuProducts = 2000;

// A client that talks to nothing: the lists come in through the holders themselves.
struct OfflineMenuClient : OfflineBenchClient {
  OfflineMenuClient() : OfflineBenchClient({benchBranch(kMenuBranch)}) {}
};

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

QList<Product> menuProducts() {
  QList<Product> out;
  for (int i = 0; i < kMenuProducts; ++i) {
    Product::Fields fields;
    fields.id = QStringLiteral("p-%1").arg(i);
    fields.categoryId = QStringLiteral("c-%1").arg(i % kMenuCategories);
    fields.name = QStringLiteral("Product number %1 of the house").arg(i + 1);
    fields.description = QStringLiteral("Slow-cooked with herbs, served warm with bread");
    fields.price = 5000 + i;
    fields.isActive = i % 13 != 0;
    if (i % 5 == 0) fields.allergens = {QStringLiteral("gluten"), QStringLiteral("milk")};
    fields.effectivePrice = i % 7 == 0 ? 4500 + i : 5000 + i;
    if (i % 7 == 0) fields.priceOverride = 4500 + i;
    fields.isAvailable = i % 17 != 0;
    out << Product(fields);
  }
  return out;
}

// What one turn of the event loop does after an input: posted events (layouts, deferred
// builds and deletions), then the paint.
void finishFrame(QWidget &window, QImage &frame) {
  QApplication::sendPostedEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  render(window, frame);
}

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

void BM_MenuFirstPaint(benchmark::State &state) {
  const QList<Category> categories = menuCategories();
  const QList<Product> products = menuProducts();
  QElapsedTimer clock;
  qint64 nanos = 0;
  for (auto _ : state) {
    resetPeak();
    auto client = std::make_unique<OfflineMenuClient>();
    client->scope.read<MenuCategoriesNotifier>().setData(categories);
    ShownMenu shown(*client);
    settle(*shown.menu->page()->scrollArea());
    QImage frame(shown.window.size(), QImage::Format_ARGB32_Premultiplied);
    clock.start();
    client->scope.read<BranchProductsFamily>().products(kMenuBranch)->setData(products);
    settle(*shown.menu->page()->scrollArea());  // the complete page, not a half-built one
    render(shown.window, frame);
    const qint64 spent = clock.nsecsElapsed();
    nanos += spent;
    state.SetIterationTime(double(spent) / 1e9);  // only the data-to-paint span counts
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.counters["ms_to_first_paint"] = double(nanos) / 1e6 / double(state.iterations());
  state.counters["peak_MB"] = peakMegabytes();
}

void BM_MenuScroll(benchmark::State &state) {
  auto client = std::make_unique<OfflineMenuClient>();
  client->scope.read<MenuCategoriesNotifier>().setData(menuCategories());
  ShownMenu shown(*client);
  resetPeak();
  client->scope.read<BranchProductsFamily>().products(kMenuBranch)->setData(menuProducts());
  QScrollArea *area = shown.menu->page()->scrollArea();
  settle(*area);
  QScrollBar *bar = area->verticalScrollBar();
  if (bar->maximum() <= 0) {
    state.SkipWithError("the content does not scroll: its layout never settled");
    return;
  }
  QImage frame(shown.window.size(), QImage::Format_ARGB32_Premultiplied);
  QElapsedTimer clock;
  double worst = 0;
  qint64 nanos = 0;
  int direction = 1;
  int stuck = 0;
  for (auto _ : state) {
    const int before = bar->value();
    const int next = before + direction * 48;
    if (next >= bar->maximum() || next <= 0) direction = -direction;
    // The scroll itself counts: sections coming into view are built in it.
    clock.start();
    bar->setValue(std::clamp(next, 0, bar->maximum()));
    finishFrame(shown.window, frame);
    const qint64 spent = clock.nsecsElapsed();
    if (bar->value() == before) ++stuck;
    nanos += spent;
    worst = std::max(worst, double(spent) / 1e6);
    benchmark::DoNotOptimize(frame.constBits());
  }
  if (stuck > 0) state.SkipWithError("a frame did not move the view");
  state.counters["ms_per_frame"] = double(nanos) / 1e6 / double(state.iterations());
  state.counters["worst_frame_ms"] = worst;
  state.counters["peak_MB"] = peakMegabytes();
}

// One key typed into the search, until the filtered page has painted.
void BM_MenuSearchKeystroke(benchmark::State &state) {
  auto client = std::make_unique<OfflineMenuClient>();
  client->scope.read<MenuCategoriesNotifier>().setData(menuCategories());
  ShownMenu shown(*client);
  client->scope.read<BranchProductsFamily>().products(kMenuBranch)->setData(menuProducts());
  settle(*shown.menu->page()->scrollArea());
  QLineEdit *input = shown.menu->searchField()->input();
  QImage frame(shown.window.size(), QImage::Format_ARGB32_Premultiplied);
  QElapsedTimer clock;
  double worst = 0;
  qint64 nanos = 0;
  int typed = 0;
  // "1", "12", "1", "": from the whole menu to a narrow match and back, the widest changes.
  const QString keys = QStringLiteral("12\b\b");
  for (auto _ : state) {
    const QChar typedKey = keys.at(typed++ % keys.size());
    const bool erase = typedKey == QLatin1Char('\b');
    const int key = erase ? int(Qt::Key_Backspace) : Qt::Key_0 + typedKey.digitValue();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, erase ? QString() : QString(typedKey));
    const QString before = input->text();
    clock.start();
    QApplication::sendEvent(input, &press);
    finishFrame(shown.window, frame);
    const qint64 spent = clock.nsecsElapsed();
    if (input->text() == before) state.SkipWithError("a key did not change the search");
    nanos += spent;
    worst = std::max(worst, double(spent) / 1e6);
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.counters["ms_per_keystroke"] = double(nanos) / 1e6 / double(state.iterations());
  state.counters["worst_keystroke_ms"] = worst;
}

BENCHMARK(BM_MenuFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MenuScroll)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_MenuSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(16);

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
