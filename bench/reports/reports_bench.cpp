#include "core/api/api_client.h"
#include "core/state/state_scope.h"
#include "core/storage/token_store.h"
#include "design/app_fonts.h"
#include "design/glass_surface.h"
#include "design/kit_context.h"
#include "design/kit_scroll_style.h"
#include "design/page_scaffold.h"
#include "design/search_field.h"
#include "design/section_bar.h"
#include "features/branches/branches_notifier.h"
#include "features/reports/report_filter_notifier.h"
#include "features/reports/report_sections.h"
#include "features/reports/report_sections_view.h"
#include "features/reports/report_summary_notifier.h"
#include "features/reports/reports_screen.h"
#include "models/json_parse.h"
#include "support/bench_frames.h"
#include "support/offline_client.h"

#include <QElapsedTimer>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QUuid>

#include <memory>
#include <utility>

namespace {

constexpr int kBenchDays = 365;
constexpr int kBenchProducts = 500;

QList<Branch> reportsBenchBranches() {
  QList<Branch> branches;
  for (int i = 0; i < 3; ++i) {
    Branch::Fields branch;
    branch.id = QStringLiteral("b-%1").arg(i);
    branch.slug = branch.id;
    branch.name = QStringLiteral("Branch %1").arg(i + 1);
    branches << Branch(branch);
  }
  return branches;
}

// The summary arrives through its holder, over every branch.
struct ReportsBenchClient : OfflineBenchClient {
  ReportsBenchClient() : OfflineBenchClient(reportsBenchBranches()) {
    scope.read<ReportFilterNotifier>().setAllBranches(true);
  }
};

QDate benchToday() {
  return QDate::currentDate();
}

// The answer of GET /reports/summary for the last 365 days of three branches.
QByteArray summaryAnswer() {
  const QDate to = benchToday();
  const QDate from = to.addDays(-(kBenchDays - 1));
  Json days = Json::array();
  for (int d = 0; d < kBenchDays; ++d)
    days.push_back({{"date", from.addDays(d).toString(Qt::ISODate).toStdString()},
                    {"revenue", 400000 + (d * 7919) % 250000},
                    {"closed_bills", 60 + d % 40}});
  Json products = Json::array();
  for (int p = 0; p < kBenchProducts; ++p)
    products.push_back({{"name", "Ürün " + std::to_string(p + 1) + (p % 3 ? " ızgara" : " kaşar")},
                        {"quantity", 5000 - p * 7},
                        {"revenue", 900000 - p * 1500},
                        {"category", "Kategori " + std::to_string(p % 24 + 1)}});
  Json categories = Json::array();
  for (int c = 0; c < 24; ++c)
    categories.push_back({{"name", "Kategori " + std::to_string(c + 1)},
                          {"quantity", 12000 - c * 300},
                          {"revenue", 9000000 - c * 200000}});
  Json hours = Json::array();
  for (int w = 1; w <= 7; ++w)
    for (int h = 8; h < 24; ++h)
      hours.push_back({{"weekday", w}, {"hour", h}, {"revenue", 20000 * h + w}, {"bills", h}});
  Json waiters = Json::array();
  for (int s = 0; s < 18; ++s)
    waiters.push_back({{"name", "Garson " + std::to_string(s + 1)},
                       {"items", 9000 - s * 100},
                       {"revenue", 5000000 - s * 90000}});
  Json answer = {
      {"from", from.toString(Qt::ISODate).toStdString()},
      {"to", to.toString(Qt::ISODate).toStdString()},
      {"currency", "TRY"},
      {"revenue", 190000000},
      {"by_method", {{"cash", 80000000}, {"card", 100000000}, {"meal_voucher", 10000000}}},
      {"closed_bills", 28000},
      {"void_bills", 120},
      {"average_bill", 6785},
      {"open_bills", 4},
      {"open_bills_total", 54000},
      {"cancelled_items", 300},
      {"cancelled_amount", 450000},
      {"products", products},
      {"waiters", waiters},
      {"gross_sales", 200000000},
      {"discounts", 5000000},
      {"comps", 2000000},
      {"writeoffs", 300000},
      {"service_charges", 1000000},
      {"net_revenue", 193700000},
      {"tips", 800000},
      {"guests", 61000},
      {"per_guest", 3114},
      {"avg_table_minutes", 48},
      {"by_hour", hours},
      {"by_category", categories},
      {"by_area", Json::array({{{"area", "Salon"}, {"bills", 18000}, {"revenue", 120000000}},
                               {{"area", "Teras"}, {"bills", 10000}, {"revenue", 70000000}}})},
      {"prep", Json::array({{{"station", "kitchen"}, {"items", 90000}, {"avg_minutes", 14}},
                            {{"station", "bar"}, {"items", 40000}, {"avg_minutes", 4}}})},
      {"by_branch", Json::array({{{"name", "Branch 1"}, {"bills", 12000}, {"revenue", 90000000}},
                                 {{"name", "Branch 2"}, {"bills", 9000}, {"revenue", 60000000}},
                                 {{"name", "Branch 3"}, {"bills", 7000}, {"revenue", 40000000}}})},
      {"compare",
       {{"from", from.addDays(-kBenchDays).toString(Qt::ISODate).toStdString()},
        {"to", from.addDays(-1).toString(Qt::ISODate).toStdString()},
        {"revenue", 170000000},
        {"net_revenue", 160000000},
        {"closed_bills", 26000},
        {"average_bill", 6538},
        {"guests", 58000}}},
      {"days", days}};
  return QByteArray::fromStdString(answer.dump());
}

ReportSummary readSummary(const QByteArray &answer) {
  const QDate to = benchToday();
  return parseReportSummary(parseJsonText(std::string_view(answer.constData(), answer.size())),
                            to.addDays(-(kBenchDays - 1)), to);
}

// Notes the end of every turn of the event loop in which a widget of the window painted: the
// window's own repaint (the offscreen platform paints into its backing store as a screen would)
// is the one paint of a frame, nothing is rendered a second time.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget &window) : m_window(window) {
    QApplication::instance()->installEventFilter(this);
  }
  ~PaintWatch() override { QApplication::instance()->removeEventFilter(this); }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == &m_window)
      m_painted = true;
    return false;
  }
  // Takes and clears the note of a paint since the last call.
  bool takePainted() { return std::exchange(m_painted, false); }

 private:
  QWidget &m_window;
  bool m_painted = false;
};

struct Settled {
  double ms = 0;    // from the clock's start to the end of the last turn that painted
  int frames = 0;   // turns that painted
  bool ok = false;  // the page stopped changing within the turns allowed
};

// Runs the event loop until the page has settled: its content's height the same and nothing
// painted for a few turns. What counts is the time to the end of the last painted turn, the
// frame a user sees last.
Settled settlePainted(PaintWatch &watch, QScrollArea &area, const QElapsedTimer &clock) {
  Settled settled;
  int last = area.widget() ? area.widget()->height() : -1;
  int quiet = 0;
  for (int turn = 0; turn < 400 && quiet < 3; ++turn) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    const int height = area.widget() ? area.widget()->height() : -1;
    const bool painted = watch.takePainted();
    if (painted) {
      ++settled.frames;
      settled.ms = double(clock.nsecsElapsed()) / 1e6;
    }
    quiet = painted || height != last ? 0 : quiet + 1;
    last = height;
  }
  settled.ok = quiet >= 3 && settled.frames > 0;
  return settled;
}

// A page of the client's size, shown and painted before anything is timed.
struct ShownReports {
  explicit ShownReports(StateScope &scope) : watch(window) {
    window.resize(1280, 820);
    new KitContext(&window);
    screen = new ReportsScreen(scope, &window);
    screen->setGeometry(window.rect());
    window.show();
    settle(*screen->scaffold()->scrollArea());
    watch.takePainted();
  }
  Settled settleTimed(const QElapsedTimer &clock) {
    return settlePainted(watch, *screen->scaffold()->scrollArea(), clock);
  }
  // The overview shows its figures in view: the sections are there and their first blocks lie
  // within the window.
  bool overviewShown() const {
    const ReportSectionsView *sections = screen->sections();
    if (!sections || !sections->isVisible() || !sections->sectionBar()) return false;
    const QScrollArea &area = *screen->scaffold()->scrollArea();
    const QRect view(area.viewport()->mapToGlobal(QPoint()), area.viewport()->size());
    int inView = 0;
    for (const QWidget *block : sections->findChildren<GlassSurface *>())
      if (block->isVisible() && view.intersects(QRect(block->mapToGlobal(QPoint()), block->size())))
        ++inView;
    return inView > 0 && area.widget()->height() > area.viewport()->height();
  }
  QWidget window;
  PaintWatch watch;
  ReportsScreen *screen;
};

// From the summary's bytes to the settled overview painted: read, state set, page built and
// laid out, every frame until it stops changing.
void BM_ReportsSummaryToFirstPaint(benchmark::State &state) {
  const QByteArray answer = summaryAnswer();
  QElapsedTimer clock;
  double worst = 0;
  double first = 0;
  int frames = 0;
  for (auto _ : state) {
    resetPeak();
    auto client = std::make_unique<ReportsBenchClient>();
    ShownReports shown(client->scope);
    clock.start();  // the answer has arrived
    client->scope.read<ReportSummaryNotifier>().setData(readSummary(answer));
    const Settled settled = shown.settleTimed(clock);
    if (!settled.ok || !shown.overviewShown()) {
      state.SkipWithError("the overview never settled with its figures in view");
      return;
    }
    worst = std::max(worst, settled.ms);
    first += settled.ms;
    frames = std::max(frames, settled.frames);
    state.SetIterationTime(settled.ms / 1e3);
  }
  state.counters["ms_to_settled"] = first / double(state.iterations());
  state.counters["worst_ms"] = worst;
  state.counters["frames"] = frames;
  state.counters["peak_MB"] = peakMegabytes();
}

// A tap on a section of the bar until the page has painted at that section (reduced motion,
// so the jump is one frame).
void BM_ReportsSwitchSection(benchmark::State &state) {
  auto client = std::make_unique<ReportsBenchClient>();
  client->scope.read<ReportSummaryNotifier>().setData(readSummary(summaryAnswer()));
  ShownReports shown(client->scope);
  QScrollBar *bar = shown.screen->scaffold()->scrollArea()->verticalScrollBar();
  QElapsedTimer clock;
  double worst = 0;
  int next = 0;
  for (auto _ : state) {
    const QString id = kReportSectionIds[++next % kReportSectionIds.size()];
    const int before = bar->value();
    clock.start();
    shown.screen->sectionBar()->bar()->scrollToSection(id);
    const Settled settled = shown.settleTimed(clock);
    if (!settled.ok || bar->value() == before) {
      state.SkipWithError("a jump did not move the page");
      return;
    }
    worst = std::max(worst, settled.ms);
    state.SetIterationTime(settled.ms / 1e3);
  }
  state.counters["worst_ms"] = worst;
}

// One key typed into the product search, until the filtered list has painted and settled.
void BM_ReportsProductSearchKeystroke(benchmark::State &state) {
  auto client = std::make_unique<ReportsBenchClient>();
  client->scope.read<ReportSummaryNotifier>().setData(readSummary(summaryAnswer()));
  ShownReports shown(client->scope);
  shown.screen->sectionBar()->bar()->scrollToSection(QStringLiteral("products"));
  auto *products = shown.screen->findChild<ReportProductsSection *>();
  QLineEdit *input = products->search()->input();
  // The reader scrolls down to the field, as its list would be beneath it.
  shown.screen->scaffold()->scrollArea()->ensureWidgetVisible(products->search(), 0, 240);
  settle(*shown.screen->scaffold()->scrollArea());
  QElapsedTimer clock;
  double worst = 0;
  int typed = 0;
  for (auto _ : state) {
    // "ka", "kaş", back to "ka", ...: matches shrink and grow.
    const bool erase = ++typed % 2 == 0 && typed > 2;
    const QString letter = typed == 1   ? QStringLiteral("k")
                           : typed == 2 ? QStringLiteral("a")
                                        : QStringLiteral("ş");
    QKeyEvent press(QEvent::KeyPress, erase ? Qt::Key_Backspace : Qt::Key_A, Qt::NoModifier,
                    erase ? QString() : letter);
    const QString before = input->text();
    clock.start();
    QApplication::sendEvent(input, &press);
    const Settled settled = shown.settleTimed(clock);
    if (!settled.ok || input->text() == before) {
      state.SkipWithError("a key did not change the search, or its page never settled");
      return;
    }
    worst = std::max(worst, settled.ms);
    state.SetIterationTime(settled.ms / 1e3);
  }
  state.counters["worst_ms"] = worst;
}

BENCHMARK(BM_ReportsSummaryToFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_ReportsSwitchSection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_ReportsProductSearchKeystroke)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(24);

}  // namespace

int main(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A section jump then lands at once: the frame timed is the one that shows the section.
  qputenv("ZELPO_REDUCE_MOTION", "1");
  QApplication app(argc, argv);
  // The font and scroll bars the client itself starts with.
  if (registerAppFonts()) QApplication::setFont(QFont(kAppFontFamily));
  useKitScrollBars();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
