#include "core/i18n/translations.h"
#include "design/colour_math.h"
#include "design/kit_context.h"
#include "design/kit_text.h"
#include "design/page_scaffold.h"
#include "features/reports/bar_chart_painter.h"
#include "features/reports/busiest_hours_heatmap.h"
#include "features/reports/daily_revenue_chart.h"
#include "features/reports/report_filter_notifier.h"
#include "features/reports/report_money.h"
#include "features/reports/report_period_label.h"
#include "features/reports/reports_screen.h"
#include "printers.h"
#include "reader_events.h"
#include "report_charts_fixture.h"
#include "run_task.h"

#include <QAccessible>
#include <QDateTime>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <QTime>

#include <algorithm>

namespace {

// Two neighbouring levels of the heat map differ at least this much (contrast ratio).
constexpr double kLevelStep = 1.1;

TEST(BarChartGeometryTest, SlotsGapsAndRadiiFollowTheWidth) {
  const struct {
    double width;
    qsizetype days;
    BarChartGeometry expected;
  } cases[] = {
      {300, 30, {10, 3, 7, 3.5}},
      {1000, 7, {1000.0 / 7, 6, 1000.0 / 7 - 6, 4}},
      {20, 60, {20.0 / 60, 0.1, 1, 0.5}},
  };
  for (const auto &c : cases) {
    const BarChartGeometry g = barChartGeometry(c.width, c.days);
    EXPECT_DOUBLE_EQ(g.slot, c.expected.slot) << c.width;
    EXPECT_DOUBLE_EQ(g.gap, c.expected.gap) << c.width;
    EXPECT_DOUBLE_EQ(g.barWidth, c.expected.barWidth) << c.width;
    EXPECT_DOUBLE_EQ(g.radius, c.expected.radius) << c.width;
  }
}

TEST(BarChartGeometryTest, BarsStandOnTheBaselineAndMirrorRightToLeft) {
  auto values = std::make_shared<QList<qint64>>(QList<qint64>{1'000'000, 1, 0, -5});
  const QSizeF size(400, 132);
  const BarChartPainter ltr(values, std::nullopt, 0, Qt::black, Qt::gray, Qt::gray, false);
  const BarChartPainter rtl(values, std::nullopt, 0, Qt::black, Qt::gray, Qt::gray, true);
  EXPECT_EQ(ltr.barRect(0, size), QRectF(3, 0, 94, 132));
  EXPECT_EQ(rtl.barRect(0, size), QRectF(303, 0, 94, 132));  // the first day at the right edge
  EXPECT_EQ(ltr.barRect(1, size)->height(), 2);              // tiny days still show
  EXPECT_FALSE(ltr.barRect(2, size));                        // 0 and less get no bar
  EXPECT_FALSE(ltr.barRect(3, size));
  // Pointing mirrors too.
  EXPECT_EQ(barChartIndexAt(399, 400, 4, true), 0);
  EXPECT_EQ(barChartIndexAt(399, 400, 4, false), 3);
  EXPECT_EQ(barChartIndexAt(-20, 400, 4, false), 0);
  EXPECT_EQ(barChartIndexAt(10, 0, 4, false), std::nullopt);
  // Only the same list, selection, peak, colour and direction spare a repaint.
  EXPECT_FALSE(ltr.shouldRepaint(
      BarChartPainter(values, std::nullopt, 0, Qt::black, Qt::red, Qt::red, false)));
  EXPECT_TRUE(ltr.shouldRepaint(rtl));
  EXPECT_TRUE(
      ltr.shouldRepaint(BarChartPainter(std::make_shared<QList<qint64>>(*values), std::nullopt, 0,
                                        Qt::black, Qt::gray, Qt::gray, false)));
  // All at or below 0: nothing painted at all.
  QImage blank(100, 50, QImage::Format_ARGB32);
  blank.fill(Qt::transparent);
  QPainter p(&blank);
  BarChartPainter(std::make_shared<QList<qint64>>(QList<qint64>{0, -3}), std::nullopt, -1,
                  Qt::black, Qt::black, Qt::black, false)
      .paint(p, blank.size());
  p.end();
  EXPECT_EQ(blank.pixelColor(50, 49).alpha(), 0);
}

// The chart's bars are the very pixels of each bar's outline filled in turn, over whatever lies
// beneath, for a year or a few weeks, translucent colours, either direction, a painter shifted
// as a widget's is, and one that scales (which fills the outlines themselves).
TEST(BarChartGeometryTest, BarsArePaintedAsTheirOutlinesFilled) {
  QList<qint64> year;
  for (int d = 0; d < 365; ++d) year << (d % 11 == 3 ? 0 : 400000 + (d * 7919) % 250000);
  QList<qint64> weeks;
  for (int d = 0; d < 23; ++d) weeks << 1000 + (d * 613) % 9000;
  const struct {
    const char *name;
    QList<qint64> values;
    QSize size;
    QColor bar, dim;
    bool rtl;
    QPoint shift;
    double scale;
  } cases[] = {
      {"year", year, QSize(1101, 132), QColor(20, 90, 220), QColor(120, 140, 200), false, {}, 1},
      {"year, translucent, right to left", year, QSize(1200, 132), QColor(20, 90, 220, 230),
       QColor(60, 70, 200, 115), true, {}, 1},
      {"weeks, shifted", weeks, QSize(517, 97), QColor(200, 30, 90), QColor(90, 90, 90, 160), false,
       {13, 7}, 1},
      {"scaled", weeks, QSize(300, 60), QColor(200, 30, 90), QColor(90, 90, 90, 160), false, {}, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto values = std::make_shared<QList<qint64>>(c.values);
    const BarChartPainter chart(values, std::nullopt, 5, c.bar, c.dim, Qt::transparent, c.rtl);
    const QSize device = c.size * c.scale + QSize(c.shift.x(), c.shift.y()) * 2;
    QImage beneath(device, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < beneath.height(); ++y)
      for (int x = 0; x < beneath.width(); ++x)
        beneath.setPixel(x, y, qPremultiply(qRgba((x * 7) % 256, (y * 13) % 256, 90, (x + y) % 256)));
    const auto start = [&](QPainter &p) {
      p.translate(c.shift);
      p.scale(c.scale, c.scale);
    };
    QImage painted = beneath;
    {
      QPainter p(&painted);
      start(p);
      chart.paint(p, QSizeF(c.size));
    }
    QImage filled = beneath;
    {
      QPainter p(&filled);
      start(p);
      p.setRenderHint(QPainter::Antialiasing);
      for (qsizetype j = 0; j < values->size(); ++j)
        if (const std::optional<QRectF> bar = chart.barRect(j, QSizeF(c.size)))
          p.fillPath(chart.barPath(j, QSizeF(c.size)), j == 5 ? c.bar : c.dim);
    }
    EXPECT_EQ(painted, filled);
    EXPECT_NE(painted, beneath);
  }
}

TEST(DailyRevenuePointsTest, EveryDayOfTheRangeOnceAndTheEarliestBestDay) {
  const QList<DailyRevenuePoint> points =
      dailyRevenuePoints(QDate(2024, 3, 4), QDate(2024, 3, 10),
                         {{QDate(2024, 3, 5), 2000},
                          {QDate(2024, 3, 8), 5000},
                          {QDate(2024, 3, 8), 7000}});  // the later row of a day wins
  ASSERT_EQ(points.size(), 7);
  EXPECT_EQ(points[4], (DailyRevenuePoint{QDate(2024, 3, 8), 7000}));
  EXPECT_EQ(points[0], (DailyRevenuePoint{QDate(2024, 3, 4), 0}));
  EXPECT_EQ(
      bestDayIndex({{QDate(2024, 3, 4), 10}, {QDate(2024, 3, 5), 30}, {QDate(2024, 3, 6), 30}}), 1);
}

// The last seven days of the terrace: sales five and two days ago, the later the best.
class DailyChartScreenTest : public features_testing::ReportChartsFixture {
 protected:
  void SetUp() override {
    ReportChartsFixture::SetUp();
    addTerraceBill(daysAgoAt(5, 10), 2000);
    addTerraceBill(daysAgoAt(2, 12), 7000);
  }
  QString day(int index) {
    return reportDayLabel(locale(), QDate::currentDate().addDays(index - 6), u"MMMd");
  }
  QString money(qint64 amount) {
    return reportMoney(scope.read<Translations>(), amount, QStringLiteral("TRY"));
  }
  // Brings the chart into the window and grabs what the window shows.
  QImage shownWindow() {
    // In view once the page has settled: a scroll bar that comes narrows it.
    for (int settle = 0; settle < 2; ++settle) {
      EXPECT_TRUE(testing_support::waitUntil([&] { return inView(chart()); }));
      QTest::qWait(50);
    }
    return window.grab().toImage();
  }
  QColor pixelOf(const QImage &image, DailyRevenueBars *bars, double x, double y) {
    return image.pixelColor(bars->mapTo(&window, QPointF(x, y).toPoint()));
  }
  void press(DailyRevenueBars *bars, double x) {
    QTest::mousePress(bars, Qt::LeftButton, {}, QPoint(int(x), bars->height() / 2));
  }
  void moveTo(DailyRevenueBars *bars, double x) {
    const QPointF at(x, bars->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, bars->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     {});
    QCoreApplication::sendEvent(bars, &move);
  }
};

TEST_F(DailyChartScreenTest, ShowsTheBestDayAndPaintsItInFullAccent) {
  open();
  DailyRevenueChart *shown = chart();
  ASSERT_NE(shown->bars(), nullptr);
  EXPECT_EQ(shown->headline(), text(u"reports.best_day", {{"date", day(4)}}));
  EXPECT_EQ(shown->chartArea()->accessibleName(),
            text(u"reports.chart_summary",
                 {{"days", "7"},
                  {"total", money(9000)},
                  {"date", reportDayLabel(locale(), QDate::currentDate().addDays(-2), u"yMMMd")},
                  {"best", money(7000)}}));
  DailyRevenueBars *bars = shown->bars();
  const QImage image = shownWindow();
  const double slot = bars->width() / 7.0;
  const auto bottom = [&](int index) {
    return pixelOf(image, bars, index * slot + slot / 2, bars->height() - 4).rgb();
  };
  const QRgb accent = context->palette().accent.rgb();
  EXPECT_EQ(bottom(4), accent);
  EXPECT_NE(bottom(1), accent);
  // No bar at all: the card as above it.
  EXPECT_LT(contrastRatio(QColor(bottom(2)), pixelOf(image, bars, 2 * slot + slot / 2, 4)), 1.05);
  // The axis repeats the label for the eye only, even once the screen has set its days.
  QStringList axis;
  for (KitText *label : shown->findChildren<KitText *>())
    if (label->text() == day(0) || label->text() == day(6)) {
      axis << label->text();
      QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(label);
      EXPECT_TRUE(reader->text(QAccessible::Name).isEmpty()) << label->text().toStdString();
      EXPECT_TRUE(reader->state().invisible) << label->text().toStdString();
    }
  EXPECT_EQ(axis.size(), 2);
}

// Dimmed days stay legible beside the highlight on every card a user may have.
TEST_F(DailyChartScreenTest, DimmedBarsStandOutFromTheCardInEveryLook) {
  open();
  for (const Brightness brightness : {Brightness::light, Brightness::dark})
    for (const GlassQuality quality : {GlassQuality::full, GlassQuality::solid}) {
      context->setTheme(buildAppTheme(brightness));
      context->setGlassQuality(quality);
      QCoreApplication::processEvents();
      DailyRevenueBars *bars = chart()->bars();
      const QImage image = shownWindow();
      const double slot = bars->width() / 7.0;
      // Day 1 is low: the card shows above it.
      const QColor dim = pixelOf(image, bars, slot * 1.5, bars->height() - 4);
      const QColor card = pixelOf(image, bars, slot * 1.5, 4);
      const QColor best = pixelOf(image, bars, slot * 4.5, bars->height() - 4);
      SCOPED_TRACE(std::string(brightness == Brightness::dark ? "dark " : "light ") +
                   (quality == GlassQuality::solid ? "solid" : "full"));
      EXPECT_GE(contrastRatio(dim, card), 3.0)
          << dim.name().toStdString() << " on " << card.name().toStdString();
      EXPECT_EQ(best.rgb(), context->palette().accent.rgb());  // the kept bars follow the theme
      EXPECT_NE(dim.rgb(), best.rgb());
    }
}

TEST_F(DailyChartScreenTest, AClickKeepsItsDayAndOnlyTheEndOfADragLetsGo) {
  open();
  shownWindow();  // in view, as a user would click it
  DailyRevenueBars *bars = chart()->bars();
  const double slot = bars->width() / 7.0;
  QTest::mouseClick(bars, Qt::LeftButton, {}, QPoint(int(slot * 1.5), bars->height() / 2));
  EXPECT_EQ(bars->selectedIndex(), 1);
  EXPECT_EQ(chart()->headline(), day(1) + " · " + money(2000));
  // The selected day takes the highlight off the best one.
  const QImage image = shownWindow();
  const QRgb accent = context->palette().accent.rgb();
  EXPECT_EQ(pixelOf(image, bars, slot * 1.5, bars->height() - 4).rgb(), accent);
  EXPECT_NE(pixelOf(image, bars, slot * 4.5, bars->height() - 4).rgb(), accent);

  press(bars, slot * 0.5);
  EXPECT_EQ(bars->selectedIndex(), 0);
  moveTo(bars, slot * 2.5);
  EXPECT_EQ(bars->selectedIndex(), 2);
  EXPECT_EQ(chart()->headline(), day(2) + " · " + money(0));
  moveTo(bars, slot * 3.5);
  EXPECT_EQ(bars->selectedIndex(), 3);
  QTest::mouseRelease(bars, Qt::LeftButton, {}, QPoint(int(slot * 3.5), bars->height() / 2));
  EXPECT_EQ(bars->selectedIndex(), std::nullopt);
  EXPECT_EQ(chart()->headline(), text(u"reports.best_day", {{"date", day(4)}}));
}

// The keys walk the days in reading order and a reader hears each day as it lands on it; new
// figures leave the reader where it was.
TEST_F(DailyChartScreenTest, KeysWalkTheDaysAndReadersHearEachOne) {
  const struct {
    Qt::LayoutDirection direction;
    int forward;  // the key that moves to the next day
  } directions[] = {{Qt::LeftToRight, Qt::Key_Right}, {Qt::RightToLeft, Qt::Key_Left}};
  open();
  for (const auto &d : directions) {
    SCOPED_TRACE(d.direction == Qt::RightToLeft ? "right to left" : "left to right");
    window.setLayoutDirection(d.direction);
    const int back = d.forward == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Right;
    DailyRevenueBars *bars = chart()->bars();
    bars->setSelectedIndex(std::nullopt);
    testing_support::ReaderEvents reader;
    bars->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(bars->hasFocus());
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(bars);
    EXPECT_EQ(node->role(), QAccessible::List);
    EXPECT_EQ(node->text(QAccessible::Name), chart()->chartArea()->accessibleName());
    const struct {
      int key;
      qsizetype day;
    } steps[] = {{d.forward, 4},  // the first key lands on the best day
                 {d.forward, 5}, {back, 4},        {Qt::Key_Home, 0},
                 {back, 0},      {Qt::Key_End, 6}, {d.forward, 6}};
    std::vector<int> heard;
    for (const auto &step : steps) {
      QTest::keyClick(bars, Qt::Key(step.key));
      ASSERT_EQ(bars->selectedIndex(), step.day);
      const QString said = day(int(step.day)) + " · " +
                           money(step.day == 4   ? 7000
                                 : step.day == 1 ? 2000
                                                 : 0);
      EXPECT_EQ(chart()->headline(), said);
      QAccessibleInterface *focused = node->focusChild();
      ASSERT_NE(focused, nullptr);
      EXPECT_EQ(focused->text(QAccessible::Name), said);
      EXPECT_EQ(focused->role(), QAccessible::ListItem);
      EXPECT_TRUE(focused->state().selected);
      EXPECT_TRUE(focused->state().focused);
      if (heard.empty() || heard.back() != node->indexOfChild(focused))
        heard.push_back(node->indexOfChild(focused));
    }
    std::vector<int> told = reader.focusedChildren(bars);
    told.erase(std::remove(told.begin(), told.end(), -1), told.end());
    EXPECT_EQ(told, heard);  // one focus event per day landed on, none for a key at the end
  }

  // Bills closed elsewhere reload the figures: focus and day stay where the reader left them.
  window.setLayoutDirection(Qt::LeftToRight);
  DailyRevenueBars *bars = chart()->bars();
  QTest::keyClick(bars, Qt::Key_Home);
  QTest::keyClick(bars, Qt::Key_Right);
  ASSERT_EQ(bars->selectedIndex(), 1);
  // A minute ago, but today's even in the first minute after midnight.
  const QDateTime now = QDateTime::currentDateTime();
  addTerraceBill(std::max(now.addSecs(-60), QDateTime(now.date(), QTime(0, 0))), 500);
  const qsizetype asked = requests("GET", QStringLiteral("/reports/summary"));
  pushEvent(QStringLiteral("session.closed"), QStringLiteral("b-terrace"));
  ASSERT_TRUE(testing_support::waitUntil([&] {
    return requests("GET", QStringLiteral("/reports/summary")) > asked &&
           chart()->points().back().revenue == 500;
  }));
  EXPECT_EQ(chart()->bars(), bars);
  EXPECT_TRUE(bars->hasFocus());
  EXPECT_EQ(bars->selectedIndex(), 1);
}

using NoSalesChartTest = features_testing::ReportChartsFixture;

TEST_F(NoSalesChartTest, ABranchWithoutSalesSaysSo) {
  open();
  EXPECT_EQ(chart()->bars(), nullptr);
  EXPECT_TRUE(chart()->headline().isEmpty());
  EXPECT_EQ(chart()->chartArea()->accessibleName(), text(u"reports.no_sales"));
}

HourStat hour(int weekday, int h, qint64 revenue, qint64 bills) {
  return HourStat({weekday, h, revenue, bills});
}

TEST(HeatmapModelTest, RowsAreTheRangesWeekdaysAndColumnsTheHoursBetween) {
  const QList<HourStat> rows = {hour(2, 14, 500, 2), hour(2, 9, 900, 3), hour(3, 10, 0, 2),
                                hour(4, 22, 0, 0)};
  // Wednesday 6 to Friday 8 March: three weekdays in Monday-first order.
  HeatmapModel model = buildHeatmapModel(rows, QDate(2024, 3, 6), QDate(2024, 3, 8));
  EXPECT_EQ(model.rows, (QList<int>{3, 4, 5}));
  EXPECT_EQ(model.columns, (QList<int>{9, 10, 11, 12, 13, 14}));  // 22:00 had nothing
  EXPECT_TRUE(heatmapCellAt(model, 3, 10));                       // bills without revenue stay
  EXPECT_FALSE(heatmapCellAt(model, 4, 22));
  EXPECT_EQ(heatmapBusiest(model)->hour(), 9);
  EXPECT_EQ(heatmapMaxRevenue(model), 900);
  // Ten days from a Thursday: all seven, Monday first.
  model = buildHeatmapModel(rows, QDate(2024, 3, 7), QDate(2024, 3, 16));
  EXPECT_EQ(model.rows, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
  // Equal best cells: the one the report listed first.
  model = buildHeatmapModel({hour(1, 8, 0, 1), hour(5, 12, 300, 1), hour(1, 20, 300, 4)},
                            QDate(2024, 3, 4), QDate(2024, 3, 10));
  EXPECT_EQ(heatmapBusiest(model)->weekday(), 5);
  EXPECT_FALSE(heatmapBusiest(buildHeatmapModel({}, QDate(2024, 3, 4), QDate(2024, 3, 4))));
}

TEST(HeatmapModelTest, LabelStepsAndSlotsFollowTheColumns) {
  EXPECT_EQ(heatmapLabelStep(6), 1);
  EXPECT_EQ(heatmapLabelStep(7), 2);
  EXPECT_EQ(heatmapLabelStep(12), 2);
  EXPECT_EQ(heatmapLabelStep(16), 3);
  QList<qsizetype> labelled;
  for (qsizetype l = 0; l < 16; l += heatmapLabelStep(16)) labelled << l;
  EXPECT_EQ(labelled, (QList<qsizetype>{0, 3, 6, 9, 12, 15}));
  EXPECT_DOUBLE_EQ(heatmapSlotWidth(396, 12), 30);
  HeatmapModel model;
  model.rows = {1, 2};
  for (int h = 8; h < 20; ++h) model.columns << h;
  const HeatmapPainter painter(std::make_shared<HeatmapModel>(model), {}, QFont(), Qt::black,
                               Qt::gray, Qt::blue, std::nullopt, Qt::black, false);
  EXPECT_EQ(painter.cellRect(1, 0, 396), QRectF(37, 25, 28, 22));
  const HeatmapPainter mirrored(std::make_shared<HeatmapModel>(model), {}, QFont(), Qt::black,
                                Qt::gray, Qt::blue, std::nullopt, Qt::black, true);
  EXPECT_EQ(mirrored.cellRect(1, 0, 396), QRectF(396 - 36 - 30 + 1, 25, 28, 22));
  // Outside the cells nothing is hit: the label column, below the last row, past the end.
  EXPECT_EQ(heatmapSlotAt(model, 40, 30, 396, false), (HeatmapSlot{2, 8}));
  EXPECT_EQ(heatmapSlotAt(model, 20, 10, 396, false), std::nullopt);
  EXPECT_EQ(heatmapSlotAt(model, 40, 49, 396, false), std::nullopt);
  EXPECT_EQ(heatmapSlotAt(model, 396 - 40, 10, 396, true), (HeatmapSlot{1, 8}));
}

// Yesterday on the terrace, one row of hours: a ramp of revenues from 9 to 13 o'clock, nothing
// at 14 and a little at 15.
class HeatmapScreenTest : public features_testing::ReportChartsFixture {
 protected:
  void SetUp() override {
    ReportChartsFixture::SetUp();
    scope.read<ReportFilterNotifier>().setPreset(ReportPreset::yesterday);
    const qint64 ramp[] = {1, 1000, 2000, 3000, 4000};
    for (int i = 0; i < 5; ++i) addTerraceBill(daysAgoAt(1, 9 + i), ramp[i]);
    addTerraceBill(daysAgoAt(1, 15), 100);
    window.resize(1000, 2400);  // the whole page in view
  }
  void openMap() {
    open([&] { return heatmap() && heatmap()->model().columns.size() == 7; });
  }
  QImage shownWindow() {
    // In view once the page has settled: a scroll bar that comes narrows it.
    for (int settle = 0; settle < 2; ++settle) {
      EXPECT_TRUE(testing_support::waitUntil([&] { return inView(heatmap()); }));
      QTest::qWait(50);
    }
    return window.grab().toImage();
  }
  // The middle of the slot of hour column l, as the window shows it.
  QColor slotColour(const QImage &image, int column) {
    HeatmapGrid *grid = heatmap()->grid();
    const double slot = heatmapSlotWidth(grid->width(), 7);
    const bool rtl = grid->layoutDirection() == Qt::RightToLeft;
    const double x = 36 + column * slot + slot / 2;
    return image.pixelColor(
        grid->mapTo(&window, QPointF(rtl ? grid->width() - x : x, 12).toPoint()));
  }
  QString money(qint64 amount) {
    return reportMoney(scope.read<Translations>(), amount, QStringLiteral("TRY"));
  }
  QString cellText(int hour, qint64 amount, int bills) {
    return text(u"reports.heat_cell", {{"time", heatmapHourLabel(locale(), hour)},
                                       {"amount", money(amount)},
                                       {"bills", QString::number(bills)}});
  }
};

// Every step of the ramp sets its cell further apart from the card than the step below, in
// both themes and at both glass levels, and an empty slot stays nearest the card.
TEST_F(HeatmapScreenTest, EveryLevelStepShowsInEveryLook) {
  openMap();
  for (const Brightness brightness : {Brightness::light, Brightness::dark})
    for (const GlassQuality quality : {GlassQuality::full, GlassQuality::solid}) {
      SCOPED_TRACE(std::string(brightness == Brightness::dark ? "dark " : "light ") +
                   (quality == GlassQuality::solid ? "solid" : "full"));
      context->setTheme(buildAppTheme(brightness));
      context->setGlassQuality(quality);
      QCoreApplication::processEvents();
      const QImage image = shownWindow();
      HeatmapGrid *grid = heatmap()->grid();
      // The card in the space between the hint and the grid.
      const QColor card = image.pixelColor(grid->mapTo(&window, QPoint(grid->width() / 2, -6)));
      EXPECT_EQ(slotColour(image, 4).rgb(), context->palette().accent.rgb());  // the best cell
      // Empty, then 9 to 13 o'clock: nearly 0, a quarter, a half, three quarters, the best.
      const QColor levels[] = {slotColour(image, 5), slotColour(image, 0), slotColour(image, 1),
                               slotColour(image, 2), slotColour(image, 3), slotColour(image, 4)};
      for (int i = 1; i < 6; ++i) {
        EXPECT_GT(contrastRatio(levels[i], card), contrastRatio(levels[i - 1], card))
            << "level " << i;
        EXPECT_GE(contrastRatio(levels[i], levels[i - 1]), kLevelStep)
            << "level " << i << ": " << levels[i].name().toStdString() << " after "
            << levels[i - 1].name().toStdString();
      }
    }
}

TEST_F(HeatmapScreenTest, PointingReadsCellsOutAndMirrorsRightToLeft) {
  openMap();
  HeatmapGrid *grid = heatmap()->grid();
  double slot = heatmapSlotWidth(grid->width(), 7);
  // One day: times without a weekday.
  EXPECT_EQ(heatmap()->busiestText(),
            text(u"reports.busiest",
                 {{"time", heatmapHourLabel(locale(), 13)}, {"amount", money(4000)}}));
  EXPECT_EQ(grid->accessibleName(), heatmap()->busiestText());
  // An empty slot is outlined but keeps the busiest text; a cell shows its figures.
  QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(int(36 + slot * 5.5), 12));
  EXPECT_EQ(grid->selectedCell(), (HeatmapSlot{QDate::currentDate().addDays(-1).dayOfWeek(), 14}));
  EXPECT_EQ(heatmap()->shownText(), heatmap()->busiestText());
  QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(int(36 + slot * 1.5), 12));
  EXPECT_EQ(heatmap()->shownText(), cellText(10, 1000, 1));
  // The label column does nothing.
  QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(10, 12));
  EXPECT_EQ(grid->selectedCell()->second, 10);

  // Right to left: the label stands at the right, the first hour next to it.
  window.setLayoutDirection(Qt::RightToLeft);
  QTest::qWait(50);
  const QImage image = grid->grab().toImage();
  slot = heatmapSlotWidth(grid->width(), 7);
  EXPECT_EQ(image.pixelColor(int(grid->width() - 36 - slot * 4.5), 12).rgb(),
            context->palette().accent.rgb());
  bool inkRight = false;
  for (int x = grid->width() - 36; x < grid->width(); ++x)
    for (int y = 0; y < 24; ++y) inkRight |= image.pixelColor(x, y).alpha() > 0;
  EXPECT_TRUE(inkRight);
  QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(int(grid->width() - 36 - slot * 0.5), 12));
  EXPECT_EQ(grid->selectedCell()->second, 9);
}

// The keys walk hours and days from the busiest cell, and a reader hears each slot.
TEST_F(DailyChartScreenTest, HeatMapKeysWalkHoursAndDaysForReaders) {
  open([&] { return heatmap() != nullptr; });
  HeatmapGrid *grid = heatmap()->grid();
  const HeatmapModel &model = heatmap()->model();
  ASSERT_EQ(model.rows.size(), 7);
  ASSERT_EQ(model.columns, (QList<int>{10, 11, 12}));
  const int best = QDate::currentDate().addDays(-2).dayOfWeek();
  const int low = QDate::currentDate().addDays(-5).dayOfWeek();
  const int above = model.rows[std::max<qsizetype>(model.rows.indexOf(best) - 1, 0)];
  testing_support::ReaderEvents reader;
  grid->setFocus(Qt::TabFocusReason);
  QAccessibleInterface *node = QAccessible::queryAccessibleInterface(grid);
  EXPECT_EQ(node->role(), QAccessible::List);
  EXPECT_EQ(node->text(QAccessible::Name), heatmap()->busiestText());
  const auto timeOf = [&](int weekday, int hour) {
    return heatmapWeekdayLabel(locale(), weekday) + " " + heatmapHourLabel(locale(), hour);
  };
  const auto said = [&](int weekday, int hour, qint64 amount, int bills) {
    return text(u"reports.heat_cell", {{"time", timeOf(weekday, hour)},
                                       {"amount", money(amount)},
                                       {"bills", QString::number(bills)}});
  };
  const struct {
    int key;
    HeatmapSlot slot;
    QString name;
  } steps[] = {
      {Qt::Key_Right, {best, 12}, said(best, 12, 7000, 1)},  // the first key: the busiest
      {Qt::Key_Home, {best, 10}, said(best, 10, 0, 0)},
      {Qt::Key_Up, {above, 10}, said(above, 10, above == low ? 2000 : 0, above == low ? 1 : 0)},
      {Qt::Key_Down, {best, 10}, said(best, 10, 0, 0)},
      {Qt::Key_End, {best, 12}, said(best, 12, 7000, 1)},
      {Qt::Key_Left, {best, 11}, said(best, 11, 0, 0)},
  };
  for (const auto &step : steps) {
    QTest::keyClick(grid, Qt::Key(step.key));
    ASSERT_EQ(grid->selectedCell(), step.slot) << step.name.toStdString();
    QAccessibleInterface *focused = node->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), step.name);
    EXPECT_TRUE(focused->state().selected);
  }
  EXPECT_EQ(heatmap()->shownText(), heatmap()->busiestText());  // 11:00 that day is empty
  std::vector<int> told = reader.focusedChildren(grid);
  told.erase(std::remove(told.begin(), told.end(), -1), told.end());
  EXPECT_EQ(told.size(), std::size(steps));
}

}  // namespace
