/*
 * Uses the reports screen as a reader would, by tapping chips, charts and the calendar and typing
 * in the search, and compares the widgets shown with the filter and the logged requests. A tap
 * changes the filter, the summary is loaded again and the screen puts the new figures in place, so
 * the checks wait on the event loop between those steps. The tests hold the screen to two rules: a
 * reload of the same period keeps the reader's place, and a new period never shows another one's
 * figures. The last test runs the layout check over the whole page and over the range sheet, with
 * long names.
 */
#include "features/reports/reports_screen.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/kit_context.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/page_scaffold.h"
#include "design/search_field.h"
#include "design/section_bar.h"
#include "design/toast.h"
#include "features/common/date_range_picker.h"
#include "features/reports/busiest_hours_heatmap.h"
#include "features/reports/daily_revenue_chart.h"
#include "features/reports/report_chip_row.h"
#include "features/reports/report_filter_notifier.h"
#include "features/reports/report_sections.h"
#include "features/reports/report_sections_view.h"
#include "features/reports/report_summary_notifier.h"
#include "printers.h"
#include "run_task.h"
#include "screen_check.h"
#include "table_service_fixture.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <chrono>
#include <optional>
#include <vector>

using features_testing::TableServiceFixture;
using testing_support::waitUntil;

namespace {

const QString kScreenSummaryPath = QStringLiteral("/reports/summary");

class ReportsScreenTest : public TableServiceFixture {
 protected:
  void SetUp() override {
    TableServiceFixture::SetUp();
    signIn("owner@demo.example", "owner-demo-pass");
    // Clicks and scroll positions below depend on the layout, so the window starts at a fixed
    // size.
    window.resize(1000, 800);
    context = new KitContext(&window);
  }
  // The window is the screen's parent and deletes it at the end; a test that opens several screens
  // must delete each one itself.
  ReportsScreen *open() {
    auto *screen = new ReportsScreen(scope, &window);
    screen->resize(window.size());
    window.show();
    return screen;
  }
  QString text(const char16_t *key, const TextArgs &args = {}) {
    return scope.read<Translations>().text(TextKey::composed(QString::fromUtf16(key)), args);
  }
  // The section bar is there once figures are shown and null before, so it serves as the sign of a
  // finished first load.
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
  // The branch's name is waited for separately, as the figures being shown does not prove that the
  // subtitle already has it.
  ASSERT_TRUE(waitUntil([&] {
    return screen->subtitle().endsWith(QStringLiteral(" · Main Hall"));
  })) << screen->subtitle().toStdString();
  ASSERT_NE(screen->scopeRow(), nullptr);  // the owner chooses the scope
  // The tests address the chips by position: 0 is today, 2 the last 7 days, 3 the last 30 and 4
  // the custom range.
  ASSERT_EQ(screen->periodRow()->chips().size(), 5);
  EXPECT_TRUE(screen->periodRow()->chips()[0]->isSelected());

  // The chips are updated in place, never deleted inside their own tap.
  const QPointer<GlassChip> lastWeek(screen->periodRow()->chips()[2]);
  QTest::mouseClick(lastWeek, Qt::LeftButton);
  // The query shows that the right period was asked for, and the chart, which a single day does
  // not have, that its answer is on the screen.
  ASSERT_TRUE(waitUntil([&] {
    return lastSummaryQuery() == QStringLiteral("preset=last_7_days&branch_id=b-hall") &&
           !screen->shown()->findChildren<DailyRevenueChart *>().isEmpty();
  }));
  ASSERT_EQ(screen->periodRow()->chips()[2], lastWeek.data());
  EXPECT_TRUE(lastWeek->isSelected());
  EXPECT_FALSE(screen->periodRow()->chips()[0]->isSelected());

  // The second scope chip stands for all branches; the period chosen before must stay, and only
  // branch_id goes.
  QTest::mouseClick(screen->scopeRow()->chips()[1], Qt::LeftButton);
  ASSERT_TRUE(
      waitUntil([&] { return lastSummaryQuery() == QStringLiteral("preset=last_7_days"); }));
  EXPECT_TRUE(screen->subtitle().endsWith(" · " + text(u"reports.all_branches")));
}

// Sends each character straight to the input as a key press carrying its text, so letters outside
// ASCII work too.
void typeText(QWidget *input, const QString &text) {
  for (QChar c : text) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(input, &key);
  }
}

// Bills closed elsewhere reload a period that reaches today under the reader: the search keeps
// its text, caret and focus, the chart its day, the heat map its cell and the page its place.
TEST_F(ReportsScreenTest, FiguresReloadInPlaceUnderTheReader) {
  // The server's text overrides arrive once and build the page again, as a new language does;
  // they are in before the reader starts.
  testing_support::runTask(scope.read<RemoteConfigNotifier>().refresh());
  scope.read<ReportFilterNotifier>().setPreset(ReportPreset::last7);
  ReportsScreen *screen = open();
  // Keyboard focus needs an active window; without this wait the focus checks below could fail for
  // reasons outside the screen.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const auto chart = [&] { return screen->shown()->findChild<DailyRevenueChart *>(); };
  const auto heatmap = [&] { return screen->shown()->findChild<BusiestHoursHeatmap *>(); };
  ASSERT_TRUE(waitUntil([&] {
    auto *products = screen->shown()->findChild<ReportProductsSection *>();
    return chart() && chart()->bars() && heatmap() && products && products->search();
  }));
  // Remembers the widget that holds the sections. If a reload built a new one, the comparison at
  // the end would fail even if it looked the same.
  const QPointer<QWidget> sections(screen->shown());
  DailyRevenueBars *bars = chart()->bars();
  // Seven bars share the width, so each takes 2/14 of it and 5/14 is the middle of the third:
  // index 2.
  QTest::mousePress(bars, Qt::LeftButton, {}, QPoint(bars->width() * 5 / 14, bars->height() / 2));
  ASSERT_EQ(bars->selectedIndex(), 2);
  HeatmapGrid *grid = heatmap()->grid();
  // Which cell lies near the top right corner does not matter; the test only needs one to be
  // selected, and remembers it.
  QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(grid->width() - 4, 12));
  const std::optional<HeatmapSlot> cell = grid->selectedCell();
  ASSERT_TRUE(cell.has_value());
  const QString cellText = heatmap()->shownText();
  // Typed last: a press on the charts gives the focus to the page.
  QLineEdit *input = screen->shown()->findChild<ReportProductsSection *>()->search()->input();
  input->setFocus(Qt::MouseFocusReason);
  typeText(input, QStringLiteral("lat"));
  // Moves the caret from 3 to 2, inside the word, so that a reload that set the text again and put
  // the caret at either end would be noticed.
  QTest::keyClick(input, Qt::Key_Left);
  ASSERT_EQ(input->cursorPosition(), 2);
  QScrollBar *page = screen->scaffold()->scrollArea()->verticalScrollBar();
  // A scroll bar cuts a value down to its maximum, so the page must be long enough before 900 can
  // be set.
  ASSERT_TRUE(waitUntil([&] { return page->maximum() > 900; }));
  page->setValue(900);
  // The section bar follows the scroll on a later turn of the event loop.
  QTest::qWait(100);
  const QString activeSection = screen->sectionBar()->bar()->activeId();

  // Repeats the reload, so that a state that survives once but is lost on a later round is found
  // as well.
  for (int closed = 1; closed <= 3; ++closed) {
    // Counted before the event is pushed, so the wait below ends only on a request that came after
    // this count.
    const qsizetype asked = requests("GET", kScreenSummaryPath);
    pushEvent(QStringLiteral("session.closed"), QStringLiteral("b-terrace"));
    ASSERT_TRUE(waitUntil([&] { return requests("GET", kScreenSummaryPath) > asked; }));
    QTest::qWait(60);  // the answer is in and shown
  }
  EXPECT_EQ(screen->shown(), sections.data());
  EXPECT_TRUE(input->hasFocus());
  EXPECT_EQ(input->text(), QStringLiteral("lat"));
  EXPECT_EQ(input->cursorPosition(), 2);
  // Chart and heat map are looked up again, so these checks are about what is shown now and not
  // about pointers taken before the reloads.
  ASSERT_TRUE(chart() && chart()->bars());
  EXPECT_EQ(chart()->bars()->selectedIndex(), 2);
  ASSERT_TRUE(heatmap());
  EXPECT_EQ(heatmap()->grid()->selectedCell(), cell);
  EXPECT_EQ(heatmap()->shownText(), cellText);
  EXPECT_EQ(page->value(), 900);
  EXPECT_EQ(screen->sectionBar()->bar()->activeId(), activeSection);

  // Another period is other figures: the chart's day goes with the old one.
  QTest::mouseClick(screen->periodRow()->chips()[3], Qt::LeftButton);
  // Waits for 30 points, as the week's chart may still be on the screen right after the tap.
  ASSERT_TRUE(waitUntil([&] { return chart() && chart()->points().size() == 30; }));
  ASSERT_NE(chart()->bars(), nullptr);
  EXPECT_FALSE(chart()->bars()->selectedIndex().has_value());
}

// The reader leaves "Last 7 days" for "Last 30 days" while the week's answer is on its way:
// whichever answer comes first, the week's figures never show under the month.
TEST_F(ReportsScreenTest, AChangedPeriodShowsOnlyItsOwnFiguresWhicheverAnswerComesFirst) {
  using std::chrono::milliseconds;
  struct Case {
    const char *name;
    milliseconds week, month;  // how long the server holds each answer
  };
  // In the first case the week's answer comes after 100 ms, while the month's is held for 500. In
  // the second the month is answered at once and the week's answer follows up to 500 ms later,
  // when it is out of date.
  for (const Case &c : {Case{"the week's answer first", milliseconds(100), milliseconds(500)},
                        Case{"the week's answer last", milliseconds(500), milliseconds(0)}}) {
    SCOPED_TRACE(c.name);
    // Both cases share one scope, so the second would otherwise start from the month the first one
    // chose.
    scope.read<ReportFilterNotifier>().setPreset(ReportPreset::today);
    ReportsScreen *screen = open();
    ASSERT_TRUE(waitUntil([&] { return showsSections(screen); }));
    ReportSummaryNotifier &summary = scope.read<ReportSummaryNotifier>();
    const QDate today = QDate::currentDate();
    // Today's own figures, not the month's the case before left (on a busy machine today's
    // answer comes later).
    ASSERT_TRUE(waitUntil([&] {
      const ReportSummary *s = summary.value().valueOrNull();
      return s && s->from() == today;
    }));
    std::vector<std::optional<QDate>> shownFrom;
    // Declared after shownFrom and so destroyed before it: the connection ends while the list it
    // writes to still exists.
    QObject watcher;
    QObject::connect(&summary, &NotifierBase::changed, &watcher, [&] {
      const ReportSummary *s = summary.value().valueOrNull();
      // Records every change, with an empty entry for a moment without figures, so even a brief
      // wrong state leaves a trace.
      shownFrom.push_back(s ? s->from() : std::nullopt);
    });
    // Each delay holds for one request, the first for the week and the second for the month, so
    // the order of these two lines must match the order of the taps.
    faults().delay("GET", kScreenSummaryPath, c.week, 1);
    faults().delay("GET", kScreenSummaryPath, c.month, 1);

    const qsizetype asked = requests("GET", kScreenSummaryPath);
    QTest::mouseClick(screen->periodRow()->chips()[2], Qt::LeftButton);
    // The week's request must have arrived before the month is tapped; otherwise the delays could
    // go to the wrong requests or the week might not be asked for at all.
    ASSERT_TRUE(waitUntil([&] { return requests("GET", kScreenSummaryPath) == asked + 1; }));
    QTest::mouseClick(screen->periodRow()->chips()[3], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return requests("GET", kScreenSummaryPath) == asked + 2; }));
    ASSERT_TRUE(waitUntil([&] {
      const ReportSummary *s = summary.value().valueOrNull();
      return s && s->from() == today.addDays(-29);
    }));
    QTest::qWait(600);  // a late week's answer is in by now

    // Exactly one change is allowed, straight from today to the month, which starts 29 days back.
    // A week's date, an empty moment or a second notice would add an entry.
    EXPECT_EQ(shownFrom, std::vector<std::optional<QDate>>{today.addDays(-29)});
    const auto *chart = screen->shown()->findChild<DailyRevenueChart *>();
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->points().size(), 30);
    // Removes this screen before the next case opens another in the same window.
    delete screen;
    // Drops whatever delays are left, so that they cannot slow the next case.
    faults().clear();
  }
}

TEST_F(ReportsScreenTest, FirstLoadFailingShowsTheErrorAndKeepsLaterFailuresQuiet) {
  faults().failNext("GET", kScreenSummaryPath, 503, QStringLiteral("unavailable"));
  ReportsScreen *screen = open();
  // Without earlier figures, the failure takes the place of the sections.
  ASSERT_TRUE(waitUntil([&] { return screen->shown()->inherits("EmptyState"); }));
  screen->refresh();
  ASSERT_TRUE(waitUntil([&] { return showsSections(screen); }));
  // A failed reload keeps the figures.
  faults().failNext("GET", kScreenSummaryPath, 503, QStringLiteral("unavailable"));
  screen->refresh();
  // The third request is the failing one: the first load failed, the first refresh worked and the
  // second meets the new fault.
  ASSERT_TRUE(waitUntil([&] { return requests("GET", kScreenSummaryPath) >= 3; }));
  QTest::qWait(50);
  EXPECT_TRUE(showsSections(screen));
}

TEST_F(ReportsScreenTest, CustomRangeIsPickedOnTheCalendarAndCheckedBeforeItIsTaken) {
  ReportsScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return showsSections(screen); }));
  const QDate today = QDate::currentDate();
  // ASSERT macros need a function returning void, and a failure inside leaves only this lambda;
  // the test itself would go on.
  const auto pick = [&](QDate from, QDate to) {
    screen->pickCustomRange();
    ModalSurface *sheet = nullptr;
    DateRangePicker *picker = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      sheet = OverlayLayer::of(&window).topSurface();
      // On the second call the top surface may still be the finished sheet of the first, so that
      // one is passed over until the new sheet is there.
      picker = sheet && !sheet->isFinished() ? sheet->findChild<DateRangePicker *>() : nullptr;
      return picker != nullptr;
    }));
    // The history's calendar, over the reports' three years up to today.
    EXPECT_EQ(picker->calendar()->minimumDate(), DateRangePicker::threeYearsBefore(today));
    EXPECT_EQ(picker->calendar()->maximumDate(), today);
    // Picks the later day first, so the range is also tried when it is tapped backwards.
    picker->pick(to);
    picker->pick(from);
    QTest::mouseClick(picker->saveButton(), Qt::LeftButton, {},
                      picker->saveButton()->rect().center());
    // The sheet finishes even for a range that is then refused, so its closing says nothing about
    // the filter; that is checked after each call.
    ASSERT_TRUE(waitUntil([&] { return sheet->isFinished(); }));
  };
  pick(today.addDays(-366), today);  // 367 days
  ASSERT_TRUE(waitUntil([&] {
    Toast *toast = OverlayLayer::of(&window).toasts().current();
    return toast && toast->message() == text(u"reports.range_too_long", {{"days", "366"}});
  }));
  // The refused range leaves the period on today.
  EXPECT_EQ(scope.read<ReportFilterNotifier>().value().preset(), ReportPreset::today);
  // The first seven days of last month: on 15 March these are 1 to 7 February. They are in the
  // past on any date and far below the limit of 366 days.
  pick(QDate(today.year(), today.month(), 1).addMonths(-1),
       QDate(today.year(), today.month(), 1).addMonths(-1).addDays(6));
  ASSERT_TRUE(waitUntil(
      [&] { return scope.read<ReportFilterNotifier>().value().preset() == ReportPreset::custom; }));
  // A custom range is sent as dates instead of a preset, so the query begins with from=.
  ASSERT_TRUE(waitUntil([&] { return lastSummaryQuery().startsWith(QStringLiteral("from=")); }));
  EXPECT_TRUE(screen->periodRow()->chips()[4]->isSelected());
}

class ReportsLongNamesTest : public ReportsScreenTest {
 protected:
  bool longNames() const override { return true; }
  // Waits until the two charts exist, because checking a page that is still loading would say
  // nothing about its sections. The check hands over a plain QWidget, so the cast relies on the
  // makers below creating a ReportsScreen.
  static bool figuresShown(QWidget *screen) {
    return waitUntil([&] {
      const ReportSectionsView *sections = static_cast<ReportsScreen *>(screen)->sections();
      return sections && sections->findChild<DailyRevenueChart *>() &&
             sections->findChild<BusiestHoursHeatmap *>();
    });
  }
};

// A week of the main hall under the long names: the window grows to the whole page, so every
// section is judged where it shows; then the custom range sheet over the page.
TEST_F(ReportsLongNamesTest, EverySectionAndTheRangeSheetPassTheScreenCheckInEveryLook) {
  scope.read<ReportFilterNotifier>().setPreset(ReportPreset::last7);
  const auto wholePage = [&](QWidget *screen, const screen_check::ScreenLook &look) {
    ASSERT_TRUE(figuresShown(screen));
    QScrollBar *bar =
        static_cast<ReportsScreen *>(screen)->scaffold()->scrollArea()->verticalScrollBar();
    // Adds the height still hidden: with 800 shown and 1500 left to scroll, the window grows to
    // 2300. The new size can change the layout and leave a rest, so this repeats, at most four
    // times.
    for (int grown = 0; grown < 4 && bar->maximum() > 0; ++grown) {
      screen->window()->resize(look.width, screen->window()->height() + bar->maximum());
      screen->setGeometry(screen->window()->rect());
      // Lets the resize and the layout take effect, so that the next round reads the new maximum
      // and not the old one.
      QCoreApplication::processEvents();
    }
    // If anything is left to scroll, part of the page would go unjudged, so the look is named as
    // failing.
    EXPECT_EQ(bar->maximum(), 0) << look.name().toStdString();
  };
  QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new ReportsScreen(scope); },
      {.translations = &scope.read<Translations>(),
       .prepare = wholePage});
  // The check returns one list of failures, which is printed a line each; an empty list means that
  // it found nothing.
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

  failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new ReportsScreen(scope); },
      {.translations = &scope.read<Translations>(),
       .prepare =
           [&](QWidget *screen, const screen_check::ScreenLook &) {
             // The sheet is opened only after the figures have arrived, so that the page behind it
             // is complete.
             ASSERT_TRUE(figuresShown(screen));
             ASSERT_TRUE(screen_check::openSheet(
                 screen, [&] { static_cast<ReportsScreen *>(screen)->pickCustomRange(); }));
             // Makes sure that the surface on top is the range sheet, so that the check judges
             // this one and not some other.
             ASSERT_NE(
                 OverlayLayer::of(screen->window()).topSurface()->findChild<DateRangePicker *>(),
                 nullptr);
           }});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
