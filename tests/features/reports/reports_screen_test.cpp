#include "features/reports/reports_screen.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/kit_context.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/section_bar.h"
#include "design/toast.h"
#include "features/reports/daily_revenue_chart.h"
#include "features/reports/report_chip_row.h"
#include "features/reports/report_filter_notifier.h"
#include "features/reports/report_summary_notifier.h"
#include "printers.h"
#include "run_task.h"
#include "screen_check.h"
#include "table_service_fixture.h"

#include <QDateEdit>
#include <QTest>

using features_testing::TableServiceFixture;
using testing_support::waitUntil;

namespace {

const QString kScreenSummaryPath = QStringLiteral("/reports/summary");

class ReportsScreenTest : public TableServiceFixture {
 protected:
  void SetUp() override {
    TableServiceFixture::SetUp();
    signIn("owner@demo.example", "owner-demo-pass");
    window.resize(1000, 800);
    context = new KitContext(&window);
  }
  ReportsScreen *open() {
    auto *screen = new ReportsScreen(scope, &window);
    screen->resize(window.size());
    window.show();
    return screen;
  }
  QString text(const char16_t *key, const TextArgs &args = {}) {
    return scope.read<Translations>().text(TextKey::composed(QString::fromUtf16(key)), args);
  }
  static bool showsSections(ReportsScreen *screen) { return screen->sectionBar() != nullptr; }
  QString lastSummaryQuery() {
    const auto entries = log().matching("GET", kScreenSummaryPath);
    return entries.empty() ? QString() : entries.back().query.toString();
  }

  QWidget window;
  KitContext *context = nullptr;
};

TEST_F(ReportsScreenTest, PeriodAndScopeChipsChangeWhatIsShown) {
  ReportsScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return showsSections(screen); }));
  ASSERT_TRUE(waitUntil([&] {
    return screen->subtitle().endsWith(QStringLiteral(" · Main Hall"));
  })) << screen->subtitle().toStdString();
  ASSERT_NE(screen->scopeRow(), nullptr);  // the owner chooses the scope
  ASSERT_EQ(screen->periodRow()->chips().size(), 5);
  EXPECT_TRUE(screen->periodRow()->chips()[0]->isSelected());

  QTest::mouseClick(screen->periodRow()->chips()[2], Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] {
    return lastSummaryQuery() == QStringLiteral("preset=last_7_days&branch_id=b-hall") &&
           !screen->shown()->findChildren<DailyRevenueChart *>().isEmpty();
  }));
  EXPECT_TRUE(screen->periodRow()->chips()[2]->isSelected());

  QTest::mouseClick(screen->scopeRow()->chips()[1], Qt::LeftButton);
  ASSERT_TRUE(
      waitUntil([&] { return lastSummaryQuery() == QStringLiteral("preset=last_7_days"); }));
  EXPECT_TRUE(screen->subtitle().endsWith(" · " + text(u"reports.all_branches")));
}

TEST_F(ReportsScreenTest, FirstLoadFailingShowsTheErrorAndKeepsLaterFailuresQuiet) {
  faults().failNext("GET", kScreenSummaryPath, 503, QStringLiteral("unavailable"));
  ReportsScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return screen->shown()->inherits("EmptyState"); }));
  screen->refresh();
  ASSERT_TRUE(waitUntil([&] { return showsSections(screen); }));
  // A failed reload keeps the figures.
  faults().failNext("GET", kScreenSummaryPath, 503, QStringLiteral("unavailable"));
  screen->refresh();
  ASSERT_TRUE(waitUntil([&] { return requests("GET", kScreenSummaryPath) >= 3; }));
  QTest::qWait(50);
  EXPECT_TRUE(showsSections(screen));
}

TEST_F(ReportsScreenTest, CustomRangeIsCheckedBeforeItIsTaken) {
  ReportsScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return showsSections(screen); }));
  const QDate today = QDate::currentDate();
  const auto pick = [&](QDate from, QDate to) {
    screen->pickCustomRange();
    ModalSurface *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      sheet = OverlayLayer::of(&window).topSurface();
      return sheet && !sheet->isFinished() && sheet->findChild<QDateEdit *>("range-from");
    }));
    sheet->findChild<QDateEdit *>("range-from")->setDate(from);
    sheet->findChild<QDateEdit *>("range-to")->setDate(to);
    emit sheet->findChild<GlassButton *>("range-save")->tapped();
    ASSERT_TRUE(waitUntil([&] { return sheet->isFinished(); }));
  };
  pick(today.addDays(-366), today);  // 367 days
  ASSERT_TRUE(waitUntil([&] {
    Toast *toast = OverlayLayer::of(&window).toasts().current();
    return toast && toast->message() == text(u"reports.range_too_long", {{"days", "366"}});
  }));
  EXPECT_EQ(scope.read<ReportFilterNotifier>().value().preset(), ReportPreset::today);
  pick(QDate(today.year(), today.month(), 1).addMonths(-1),
       QDate(today.year(), today.month(), 1).addMonths(-1).addDays(6));
  ASSERT_TRUE(waitUntil(
      [&] { return scope.read<ReportFilterNotifier>().value().preset() == ReportPreset::custom; }));
  ASSERT_TRUE(waitUntil([&] { return lastSummaryQuery().startsWith(QStringLiteral("from=")); }));
  EXPECT_TRUE(screen->periodRow()->chips()[4]->isSelected());
}

TEST_F(ReportsScreenTest, PassesTheScreenCheckInEveryLook) {
  scope.read<ReportFilterNotifier>().setPreset(ReportPreset::last7);
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new ReportsScreen(scope); },
      {.height = 900,
       .translations = &scope.read<Translations>(),
       .prepare = [&](QWidget *screen, const screen_check::ScreenLook &) {
         waitUntil([&] { return static_cast<ReportsScreen *>(screen)->sectionBar() != nullptr; });
       }});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
