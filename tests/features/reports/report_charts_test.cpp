#include "design/colour_math.h"
#include "features/reports/bar_chart_painter.h"
#include "features/reports/busiest_hours_heatmap.h"
#include "features/reports/daily_revenue_chart.h"
#include "printers.h"
#include "report_blocks_fixture.h"

#include <QPainter>
#include <QTest>

namespace {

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

class ReportChartsTest : public ReportBlocksFixture {
 protected:
  static ReportSummary week(QList<DailyRevenuePoint> days) {
    qint64 total = 0;
    for (const auto &d : days) total += d.revenue;
    return ReportSummary(QDate(2024, 3, 4), QDate(2024, 3, 10),
                         DailyReport::fromJson({{"revenue", total}}), std::move(days));
  }
  static void press(QWidget *w, double x, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(w, button, {}, QPoint(int(x), w->height() / 2));
  }
};

TEST_F(ReportChartsTest, WeekWithTwoSalesDaysHighlightsTheBest) {
  auto *chart = shown(new DailyRevenueChart(
      *translations, week({{QDate(2024, 3, 5), 2000},
                           {QDate(2024, 3, 8), 5000},
                           {QDate(2024, 3, 8), 7000}})));  // the later row of a day wins
  ASSERT_EQ(chart->points().size(), 7);
  EXPECT_EQ(chart->points()[4], (DailyRevenuePoint{QDate(2024, 3, 8), 7000}));
  EXPECT_EQ(chart->points()[0].revenue, 0);
  EXPECT_EQ(chart->headline(), text(u"reports.best_day", {{"date", "Mar 8"}}));
  EXPECT_EQ(chart->chartArea()->accessibleName(),
            text(u"reports.chart_summary", {{"days", "7"},
                                            {"total", money(14000)},
                                            {"date", "Mar 8, 2024"},
                                            {"best", money(7000)}}));
  // Painted: the best day in full accent, the other dimmed, empty days bare.
  DailyRevenueBars *bars = chart->bars();
  const QImage image = bars->grab().toImage();
  const BarChartGeometry g = barChartGeometry(bars->width(), 7);
  const auto at = [&](int day) {
    return image.pixelColor(int(day * g.slot + g.slot / 2), image.height() - 4);
  };
  const QColor accent = context->palette().accent;
  EXPECT_EQ(at(4).rgb(), accent.rgb());
  const QColor background = image.pixelColor(int(2 * g.slot + g.slot / 2), 2);
  EXPECT_NE(at(1).rgb(), accent.rgb());
  EXPECT_NE(at(1).rgb(), background.rgb());
  EXPECT_EQ(at(2).rgb(), background.rgb());
}

TEST_F(ReportChartsTest, EqualBestDaysPickTheEarliestAndNoSalesSaysSo) {
  EXPECT_EQ(
      bestDayIndex({{QDate(2024, 3, 4), 10}, {QDate(2024, 3, 5), 30}, {QDate(2024, 3, 6), 30}}), 1);
  auto *chart = shown(new DailyRevenueChart(*translations, week({{QDate(2024, 3, 6), 0}})));
  EXPECT_EQ(chart->bars(), nullptr);
  EXPECT_TRUE(chart->headline().isEmpty());
  EXPECT_EQ(chart->chartArea()->accessibleName(), text(u"reports.no_sales"));
}

TEST_F(ReportChartsTest, DraggingMovesTheHighlightAndLettingGoReturnsToTheBestDay) {
  auto *chart = shown(new DailyRevenueChart(
      *translations, week({{QDate(2024, 3, 4), 100}, {QDate(2024, 3, 9), 900}})));
  DailyRevenueBars *bars = chart->bars();
  const double slot = bars->width() / 7.0;
  press(bars, slot * 0.5);
  EXPECT_EQ(bars->selectedIndex(), 0);
  EXPECT_EQ(chart->headline(), "Mar 4 · " + money(100));
  QMouseEvent move(QEvent::MouseMove, QPointF(slot * 2.5, 10),
                   bars->mapToGlobal(QPointF(slot * 2.5, 10)), Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(bars, &move);
  EXPECT_EQ(bars->selectedIndex(), 2);
  EXPECT_EQ(chart->headline(), "Mar 6 · " + money(0));
  QTest::mouseRelease(bars, Qt::LeftButton, {}, QPoint(int(slot * 2.5), 10));
  EXPECT_EQ(bars->selectedIndex(), std::nullopt);
  EXPECT_EQ(chart->headline(), text(u"reports.best_day", {{"date", "Mar 9"}}));

  // Same period, new figures: the selection stays; another period clears it.
  press(chart->bars(), slot * 0.5);
  chart->setSummary(week({{QDate(2024, 3, 4), 150}, {QDate(2024, 3, 9), 900}}));
  EXPECT_EQ(chart->bars()->selectedIndex(), 0);
  chart->setSummary(ReportSummary(QDate(2024, 3, 1), QDate(2024, 3, 10),
                                  DailyReport::fromJson({{"revenue", 5}}),
                                  {{QDate(2024, 3, 2), 5}}));
  EXPECT_EQ(chart->bars()->selectedIndex(), std::nullopt);
}

TEST_F(ReportChartsTest, KeptBarsFollowTheSelectionAndTheTheme) {
  auto *chart = shown(new DailyRevenueChart(
      *translations, week({{QDate(2024, 3, 4), 100}, {QDate(2024, 3, 9), 900}})));
  DailyRevenueBars *bars = chart->bars();
  const double slot = bars->width() / 7.0;
  const auto colourOf = [&](int day) {
    const QImage image = bars->grab().toImage();
    return image.pixelColor(int(day * slot + slot / 2), image.height() - 4).rgb();
  };
  const QRgb lightAccent = context->palette().accent.rgb();
  EXPECT_EQ(colourOf(5), lightAccent);
  EXPECT_NE(colourOf(0), lightAccent);
  bars->setSelectedIndex(0);
  EXPECT_EQ(colourOf(0), lightAccent);
  EXPECT_NE(colourOf(5), lightAccent);
  // Another branding colour: the bars take it.
  context->setTheme(buildAppTheme(Brightness::dark, QColor(0x3E7BFA)));
  const QRgb otherAccent = context->palette().accent.rgb();
  ASSERT_NE(otherAccent, lightAccent);
  EXPECT_EQ(colourOf(0), otherAccent);
}

TEST_F(ReportChartsTest, RightToLeftPutsTheFirstDayAtTheRightEdge) {
  useLanguage(QStringLiteral("ar"));
  auto *chart = shown(new DailyRevenueChart(
      *translations, week({{QDate(2024, 3, 4), 800}, {QDate(2024, 3, 10), 100}})));
  DailyRevenueBars *bars = chart->bars();
  ASSERT_EQ(bars->layoutDirection(), Qt::RightToLeft);
  const QImage image = bars->grab().toImage();
  const double slot = bars->width() / 7.0;
  EXPECT_EQ(image.pixelColor(int(bars->width() - slot / 2), image.height() - 4).rgb(),
            context->palette().accent.rgb());
  press(bars, bars->width() - 2);
  EXPECT_EQ(bars->selectedIndex(), 0);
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

class HeatmapWidgetTest : public ReportBlocksFixture {};

TEST_F(HeatmapWidgetTest, CellsAreTintedByRevenueAndPointingReadsThemOut) {
  auto *map = shown(new BusiestHoursHeatmap(*translations, {hour(1, 9, 1000, 4), hour(1, 11, 0, 2)},
                                            QDate(2024, 3, 4), QDate(2024, 3, 4), "TRY"),
                    396);
  window->resize(396, 400);
  QCoreApplication::processEvents();
  HeatmapGrid *grid = map->grid();
  const QString nine = heatmapHourLabel("en", 9);
  // One day: times without a weekday.
  EXPECT_EQ(map->busiestText(),
            text(u"reports.busiest", {{"time", nine}, {"amount", money(1000)}}));
  EXPECT_EQ(grid->accessibleName(), map->busiestText());
  const QImage image = grid->grab().toImage();
  const double slot = heatmapSlotWidth(grid->width(), 3);
  const auto centre = [&](int column) {
    return image.pixelColor(int(36 + column * slot + slot / 2), 12);
  };
  const HeatmapPainter painter = grid->painter();
  EXPECT_EQ(centre(0).rgb(), context->palette().accent.rgb());  // the best cell, full accent
  EXPECT_EQ(painter.fillOf({1, 11}),
            lerpColour(context->palette().divider, context->palette().accent, 0.2));
  EXPECT_NE(centre(1), centre(2));  // 10:00 empty, 11:00 tinted at 0.2

  // An empty slot is outlined but keeps the busiest text; a cell shows its figures.
  QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(int(36 + slot * 1.5), 12));
  EXPECT_EQ(grid->selectedCell(), (HeatmapSlot{1, 10}));
  EXPECT_EQ(map->shownText(), map->busiestText());
  QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(int(36 + slot * 2.5), 12));
  EXPECT_EQ(map->shownText(),
            text(u"reports.heat_cell",
                 {{"time", heatmapHourLabel("en", 11)}, {"amount", money(0)}, {"bills", "2"}}));
  // The label column does nothing.
  QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(10, 12));
  EXPECT_EQ(grid->selectedCell(), (HeatmapSlot{1, 11}));
  // New rows of the same range keep the selection; a new range clears it.
  map->setData({hour(1, 11, 50, 3)}, QDate(2024, 3, 4), QDate(2024, 3, 4), "TRY");
  EXPECT_EQ(map->grid()->selectedCell(), (HeatmapSlot{1, 11}));
  map->setData({hour(1, 11, 50, 3)}, QDate(2024, 3, 4), QDate(2024, 3, 5), "TRY");
  EXPECT_EQ(map->grid()->selectedCell(), std::nullopt);
  EXPECT_EQ(map->busiestText(),
            text(u"reports.busiest",
                 {{"time", heatmapWeekdayLabel("en", 1) + " " + heatmapHourLabel("en", 11)},
                  {"amount", money(50)}}));
}

TEST_F(HeatmapWidgetTest, RightToLeftPutsLabelsAndTheFirstHourAtTheRight) {
  useLanguage(QStringLiteral("ar"));
  auto *map =
      shown(new BusiestHoursHeatmap(*translations, {hour(1, 9, 1000, 4), hour(1, 10, 10, 1)},
                                    QDate(2024, 3, 4), QDate(2024, 3, 4), "TRY"),
            396);
  HeatmapGrid *grid = map->grid();
  const QImage image = grid->grab().toImage();
  const double slot = heatmapSlotWidth(grid->width(), 2);
  EXPECT_EQ(image.pixelColor(int(grid->width() - 36 - slot / 2), 12).rgb(),
            context->palette().accent.rgb());
  // The weekday label stands in the label column at the right.
  bool inkRight = false;
  for (int x = grid->width() - 36; x < grid->width(); ++x)
    for (int y = 0; y < 24; ++y) inkRight |= image.pixelColor(x, y).alpha() > 0;
  EXPECT_TRUE(inkRight);
}

}  // namespace
