#include "core/api/api_client.h"
#include "core/state/state_scope.h"
#include "core/storage/token_store.h"
#include "design/app_fonts.h"
#include "design/page_scaffold.h"
#include "features/branches/branches_notifier.h"
#include "features/floor/floor_screen.h"
#include "features/floor/tables_family.h"
#include "features/menu/branch_products_family.h"
#include "features/menu/order_categories_notifier.h"
#include "features/order/order_screen.h"
#include "support/bench_frames.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kBranch = QStringLiteral("b-bench");

// A client that talks to nothing: the data comes in through the holders themselves.
struct OfflineClient {
  OfflineClient()
      : tokens(QStringLiteral("ZelpoBench-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    ApiClientOptions options;
    options.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:9/v1"));
    scope.override<ApiClient>(std::make_unique<ApiClient>(tokens, options));
    Branch::Fields branch;
    branch.id = kBranch;
    branch.name = QStringLiteral("Bench");
    scope.read<BranchesNotifier>().setData({Branch(branch)});
  }
  TokenStore tokens;  // outlives the scope, whose client holds it
  StateScope scope;
};

std::unique_ptr<OfflineClient> offlineScope() {
  return std::make_unique<OfflineClient>();
}

QList<TableInfo> tables(int count) {
  QList<TableInfo> out;
  const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000;
  for (int i = 0; i < count; ++i) {
    TableInfo::Fields fields;
    fields.id = QStringLiteral("t-%1").arg(i);
    fields.branchId = kBranch;
    fields.name = QStringLiteral("Table %1").arg(i + 1);
    fields.area = QStringLiteral("Area %1").arg(i / 30 + 1);
    fields.isActive = true;
    fields.capacity = 4;
    if (i % 3 == 0) {
      OpenBillSummary::Fields bill;
      bill.id = fields.id + QStringLiteral("-bill");
      bill.total = 12500 + i * 100;
      bill.itemCount = 3;
      bill.openedAt = DateTime::fromMicrosecondsSinceEpoch(now - qint64(i) * 60'000'000, true);
      fields.bill = OpenBillSummary(bill);
    }
    out << TableInfo(fields);
  }
  return out;
}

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
    fields.categoryId = QStringLiteral("c-%1").arg(i % categoryCount);
    fields.name = QStringLiteral("Product number %1 of the house").arg(i + 1);
    fields.price = 5000 + i;
    fields.isActive = true;
    if (i % 17 == 0) fields.isAvailable = false;
    out << Product(fields);
  }
  return out;
}

void BM_FloorFirstPaint300Tables(benchmark::State &state) {
  const QList<TableInfo> list = tables(300);
  QElapsedTimer clock;
  qint64 nanos = 0;
  for (auto _ : state) {
    auto client = offlineScope();
    StateScope *scope = &client->scope;
    QWidget window;
    window.resize(1280, 820);
    auto *floor = new FloorScreen(*scope, &window);
    floor->setGeometry(window.rect());
    window.show();
    QApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    clock.start();
    scope->read<TablesFamily>().tables(kBranch)->setData(list);
    QApplication::sendPostedEvents();
    render(window, frame);
    const qint64 spent = clock.nsecsElapsed();
    nanos += spent;
    state.SetIterationTime(double(spent) / 1e9);  // only the data-to-paint span counts
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.counters["ms_to_first_paint"] = double(nanos) / 1e6 / double(state.iterations());
  state.counters["peak_MB"] = peakMegabytes();
}

void BM_FloorScroll300Tables(benchmark::State &state) {
  auto client = offlineScope();
  StateScope *scope = &client->scope;
  QWidget window;
  window.resize(1280, 820);
  auto *floor = new FloorScreen(*scope, &window);
  floor->setGeometry(window.rect());
  window.show();
  scope->read<TablesFamily>().tables(kBranch)->setData(tables(300));
  QApplication::processEvents();
  scrollFrames(state, window, *floor->page());
}

void BM_OrderFirstPaint2000Products(benchmark::State &state) {
  const QList<Category> cats = categories(20);
  const QList<Product> list = products(2000, 20);
  QElapsedTimer clock;
  qint64 nanos = 0;
  for (auto _ : state) {
    auto client = offlineScope();
    StateScope *scope = &client->scope;
    scope->read<OrderCategoriesNotifier>().setData(cats);
    QWidget window;
    window.resize(1280, 820);
    auto *order = new OrderScreen(
        *scope, OrderRouteArgs{QStringLiteral("t-0"), QStringLiteral("Table 1"), kBranch}, &window);
    order->setGeometry(window.rect());
    window.show();
    QApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    clock.start();
    scope->read<BranchProductsFamily>().products(kBranch)->setData(list);
    QApplication::sendPostedEvents();
    render(window, frame);
    const qint64 spent = clock.nsecsElapsed();
    nanos += spent;
    state.SetIterationTime(double(spent) / 1e9);  // only the data-to-paint span counts
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.counters["ms_to_first_paint"] = double(nanos) / 1e6 / double(state.iterations());
  state.counters["peak_MB"] = peakMegabytes();
}

void BM_OrderScroll2000Products(benchmark::State &state) {
  auto client = offlineScope();
  StateScope *scope = &client->scope;
  scope->read<OrderCategoriesNotifier>().setData(categories(20));
  QWidget window;
  window.resize(1280, 820);
  auto *order = new OrderScreen(
      *scope, OrderRouteArgs{QStringLiteral("t-0"), QStringLiteral("Table 1"), kBranch}, &window);
  order->setGeometry(window.rect());
  window.show();
  scope->read<BranchProductsFamily>().products(kBranch)->setData(products(2000, 20));
  QApplication::processEvents();
  scrollFrames(state, window, *order->page());
}

BENCHMARK(BM_FloorFirstPaint300Tables)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_FloorScroll300Tables)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_OrderFirstPaint2000Products)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_OrderScroll2000Products)->Unit(benchmark::kMillisecond)->Iterations(120);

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
