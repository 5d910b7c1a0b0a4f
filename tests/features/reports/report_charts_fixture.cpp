/*
 * Signs in a demo owner, settles on one branch and the last seven days, and gives report cases a
 * themed window to look at. A case writes its bills straight into the server's tables, then open()
 * builds the screen and polls until its figures are there. The lookups and the scrolling work on
 * the screen that open() stores, so they come after it.
 */
#include "report_charts_fixture.h"

#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "design/kit_context.h"
#include "design/page_scaffold.h"
#include "dev_server.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/reports/busiest_hours_heatmap.h"
#include "features/reports/daily_revenue_chart.h"
#include "features/reports/report_filter_notifier.h"
#include "features/reports/reports_screen.h"
#include "run_task.h"

#include <QScrollArea>
#include <QTest>

namespace features_testing {

void ReportChartsFixture::SetUp() {
  TableServiceFixture::SetUp();
  signIn("owner@demo.example", "owner-demo-pass");
  SelectedBranchNotifier &selected = scope.read<SelectedBranchNotifier>();
  // A failure here leaves only this SetUp: a derived one would still run on, with context null.
  ASSERT_TRUE(testing_support::waitUntil([&] { return selected.value().has_value(); }));
  selected.select(QStringLiteral("b-terrace"));
  // The server's text overrides build the page again when they arrive; they are in first.
  testing_support::runTask(scope.read<RemoteConfigNotifier>().refresh());
  scope.read<ReportFilterNotifier>().setPreset(ReportPreset::last7);
  window.resize(1000, 800);
  context = new KitContext(&window);
  context->setTheme(buildAppTheme(Brightness::light));
}

void ReportChartsFixture::addTerraceBill(const QDateTime &closedAt, qint64 amount) {
  TenantTables &data = server->tables().of(QStringLiteral("t-demo"));
  TableSession bill;
  bill.id = data.newId("s");
  bill.branchId = QStringLiteral("b-terrace");
  bill.tableId = QStringLiteral("t-g1");
  bill.tableName = QStringLiteral("Garden 1");
  bill.status = QStringLiteral("closed");
  bill.closedAt = closedAt.toUTC();
  // A bill closed at 10:00 opens at 9:40; the cases expect it under 10, the hour it closed.
  bill.openedAt = bill.closedAt.addSecs(-20 * 60);
  bill.openedBy = QStringLiteral("u-waiter");
  bill.closedBy = QStringLiteral("u-manager");
  OrderLine line;
  line.id = data.newId("oi");
  line.productId = QStringLiteral("p-espresso");
  line.productName = QStringLiteral("Espresso");
  // One unit at the full amount, so the line's total equals the cash payment.
  line.unitPrice = amount;
  line.quantity = 1;
  line.waiterId = QStringLiteral("u-waiter");
  line.createdAt = bill.openedAt;
  line.prepStatus = QStringLiteral("served");
  bill.lines.push_back(line);
  PaymentRecord cash;
  cash.id = data.newId("p");
  cash.method = QStringLiteral("cash");
  cash.amount = amount;
  cash.at = bill.closedAt;
  bill.payments.push_back(cash);
  data.sessions.push_back(std::move(bill));
}

QDateTime ReportChartsFixture::daysAgoAt(int daysAgo, int hour) {
  // Steps by calendar days, so the hour holds across a clock change. Two days ago is index 6 - 2 =
  // 4 of the seven.
  return QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(hour, 0));
}

ReportsScreen *ReportChartsFixture::open(std::function<bool()> ready) {
  // Runs only in the wait below, once screen is set. A period of another length needs its own
  // condition, or the wait fails.
  if (!ready) ready = [&] { return chart() && chart()->points().size() == 7; };
  screen = new ReportsScreen(scope, &window);
  screen->resize(window.size());
  window.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(testing_support::waitUntil([&] { return screen->sectionBar() && ready(); }));
  return screen;
}

bool ReportChartsFixture::inView(QWidget *widget) {
  screen->scaffold()->scrollArea()->ensureWidgetVisible(widget, 0, 0);
  // The whole widget has to fit: one larger than the window keeps this false however far the page
  // scrolls.
  const QRect shown(widget->mapTo(&window, QPoint(0, 0)), widget->size());
  return window.rect().contains(shown);
}

DailyRevenueChart *ReportChartsFixture::chart() const {
  // Null until a page with a chart is shown, which lets open() poll it.
  return screen && screen->shown() ? screen->shown()->findChild<DailyRevenueChart *>() : nullptr;
}

BusiestHoursHeatmap *ReportChartsFixture::heatmap() const {
  return screen && screen->shown() ? screen->shown()->findChild<BusiestHoursHeatmap *>() : nullptr;
}

QString ReportChartsFixture::text(const char16_t *key, const TextArgs &args) {
  return scope.read<Translations>().text(TextKey::composed(QString::fromUtf16(key)), args);
}

}  // namespace features_testing
