/*
 * Checks the report cards at two levels: the figures and texts they expose, and the pixels they
 * paint. Most tests build a block from a small JSON report or literal values, lay it out with
 * shown and compare its texts with the same translation and money helpers. Where alignment, colour
 * or cutting matters, they read back painted text runs or a grabbed image. The layout direction of
 * the application is shared by the process, so the test that changes it puts it back.
 */
#include "design/colour_math.h"
#include "design/kit_text.h"
#include "features/reports/adjustments_section.h"
#include "features/reports/change_indicator.h"
#include "features/reports/payments_section.h"
#include "features/reports/percent_change.h"
#include "features/reports/report_colours.h"
#include "features/reports/report_kpi.h"
#include "features/reports/report_ranked_rows.h"
#include "features/reports/report_rows.h"
#include "printers.h"
#include "report_blocks_fixture.h"
#include "screen_check.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>
#include <QTextLayout>

#include <memory>
#include <optional>

namespace {

// 1005 against 1000 is up 0.5 percent and gives 1, 995 gives -1, and 1004 at 0.4 percent gives 0.
// From -100 to 300 the difference of 400 is divided by -100, hence -400. A previous figure of 0 or
// none gives no change.
TEST(PercentChangeTest, RoundsHalvesAwayFromZeroAndNeedsAPreviousFigure) {
  const struct {
    qint64 current;
    std::optional<qint64> previous;
    std::optional<qint64> change;
  } cases[] = {
      {105, 100, 5},   {95, 100, -5},     {1005, 1000, 1},       {995, 1000, -1},
      {1004, 1000, 0}, {996, 1000, 0},    {50, 0, std::nullopt}, {50, std::nullopt, std::nullopt},
      {0, 200, -100},  {300, -100, -400},  // a negative base divides as it is
  };
  for (const auto &c : cases)
    EXPECT_EQ(percentChange(c.current, c.previous), c.change)
        << c.current << " / " << c.previous.value_or(-1);
}

class ReportCardsTest : public ReportBlocksFixture {};

TEST_F(ReportCardsTest, ChangeIndicatorShowsDirectionInItsColour) {
  const GlassPalette &palette = context->palette();
  // The spoken text gets the bare number for a fall too, since the direction is in the wording and
  // not in a sign.
  const struct {
    qint64 current;
    qint64 previous;
    QString shown;
    QString spoken;
    QColor colour;
  } cases[] = {
      {1005, 1000, QStringLiteral("▲ 1%"), text(u"reports.change_up", {{"n", "1"}}),
       palette.readable(QColor::fromRgba(report_colours::up))},
      {995, 1000, QStringLiteral("▼ 1%"), text(u"reports.change_down", {{"n", "1"}}),
       palette.readable(QColor::fromRgba(report_colours::down))},
      {1004, 1000, QStringLiteral("= 0%"), text(u"reports.change_flat"), palette.textSecondary},
  };
  for (const auto &c : cases) {
    auto *indicator = shown(new ChangeIndicator(*translations, c.current, c.previous));
    EXPECT_EQ(indicator->text(), c.shown);
    EXPECT_EQ(indicator->accessibleName(), c.spoken);
    EXPECT_EQ(indicator->colour(), c.colour);
  }
  // A previous figure of 0 allows no percentage, so the indicator hides and its empty size hint
  // takes no room in a layout.
  const auto none = std::make_unique<ChangeIndicator>(*translations, 50, 0);
  EXPECT_FALSE(none->shows());
  EXPECT_EQ(none->sizeHint(), QSize(0, 0));
  // A first day of trading: the tile has no indicator either.
  auto *tile = shown(new ReportKpiTile(*translations, {QStringLiteral("Bills"), QStringLiteral("4"),
                                                       std::nullopt, ReportChange{4, 0}}));
  // isVisibleTo asks only whether the indicator is hidden within its tile, whatever the state of
  // the window.
  EXPECT_FALSE(tile->change()->isVisibleTo(tile));
}

TEST_F(ReportCardsTest, RevenueCardSplitsByMethod) {
  // No revenue: no bar, cash and card still listed.
  auto *empty = shown(new PaymentsSection(*translations, report(R"({"revenue": 0})")));
  EXPECT_EQ(empty->methodBar(), nullptr);
  EXPECT_EQ(empty->legend(), (QStringList{text(u"reports.cash") + "  " + money(0),
                                          text(u"reports.card") + "  " + money(0)}));
  EXPECT_TRUE(empty->comparison().isEmpty());

  auto *card = shown(new PaymentsSection(
      *translations, report(R"({"revenue": 40000, "by_method": {"cash": 30000, "other": 10000},
                 "compare": {"from": "2024-03-03", "to": "2024-03-03", "revenue": 32000,
                             "until": "14:05"}})")));
  ASSERT_NE(card->methodBar(), nullptr);
  // Widths follow the shares of revenue: 30000 of 40000 takes 300 of 400 pixels and 10000 takes
  // 100. Methods without revenue keep their place in the list with width 0.
  EXPECT_EQ(card->methodBar()->partWidths(400), (QList<double>{300, 0, 0, 0, 100}));
  // Cash and card are listed even at zero, while the third entry appears here because the report
  // has an amount for it.
  EXPECT_EQ(card->legend(), (QStringList{text(u"reports.cash") + "  " + money(30000),
                                         text(u"reports.card") + "  " + money(0),
                                         text(u"reports.other") + "  " + money(10000)}));
  // Both ends of the compared period are the same day, so one date is written, not a range. The
  // until time selects the wording that names an hour.
  EXPECT_EQ(card->comparison(),
            text(u"reports.vs_previous_until",
                 {{"range", "Mar 3, 2024 · " + money(32000)}, {"time", "14:05"}}));
  // The row is found by its object name and is missing when the report gives no open receivables.
  EXPECT_EQ(card->findChild<QWidget *>(QStringLiteral("receivables-open")), nullptr);
  auto *owed =
      shown(new PaymentsSection(*translations, report(R"({"revenue": 1, "receivables_open": 5})")));
  EXPECT_NE(owed->findChild<QWidget *>(QStringLiteral("receivables-open")), nullptr);
}

// The figures add up: 10000 - 500 - 100 + 950 is 10350. Comps and tips are 0 and get no row. The
// reason "auto" is translated, while the kind "refund", which has no text of its own, is shown as
// it came.
TEST_F(ReportCardsTest, AdjustmentsTakeOffWithMinusAndAddWithPlus) {
  auto *section = shown(new AdjustmentsSection(*translations, report(R"({
      "gross_sales": 10000, "discounts": 500, "comps": 0, "writeoffs": 100,
      "service_charges": 950, "net_revenue": 10350, "tips": 0,
      "adjustments_by_reason": [{"kind": "discount", "reason": "auto", "count": 3, "amount": 500},
                                {"kind": "refund", "reason": "Late", "count": 1, "amount": 100}]})")));
  // The typographic minus sign, not the hyphen on the keyboard; comparing with a hyphen would
  // fail.
  const QString minus = QStringLiteral("\u2212");
  EXPECT_EQ(section->rows(), (QStringList{
                                 text(u"reports.gross_sales") + ": " + money(10000),
                                 text(u"reports.discounts") + ": " + minus + money(500),
                                 text(u"reports.writeoffs") + ": " + minus + money(100),
                                 text(u"reports.service_charges") + ": +" + money(950),
                                 text(u"reports.net_revenue") + ": " + money(10350),
                                 text(u"reports.kind_discount") + " · " +
                                     text(u"reports.auto_rounding") + " ×3: " + money(500),
                                 QStringLiteral("refund · Late ×1: ") + money(100),
                             }));
}

// A detail too long for two lines is cut on the second, still small and grey.
TEST_F(ReportCardsTest, ShareLabelCutOnItsSecondLineKeepsTheDetailsStyle) {
  auto *label = shown(
      new ReportShareLabel(QStringLiteral("Hall"),
                           QStringLiteral("twelve bills closed at the long tables by the window "
                                          "and the garden doors, before the evening service")),
      160);
  // The height is set again from the label's own rule for this width, so the image holds exactly
  // its two lines and can be halved below.
  label->resize(160, label->heightForWidth(160));
  const QImage image = label->grab().toImage();
  const int lineHeight = image.height() / 2;
  // Guards the scan: on an empty or very low image the colour checks below would mean nothing.
  ASSERT_GT(lineHeight, 8);
  // Glyphs as they show on a white card.
  const auto darkest = [&](int top) {
    QColor found(Qt::white);
    for (int y = top; y < top + lineHeight; ++y)
      for (int x = 0; x < image.width(); ++x) {
        // The label's transparent pixels are laid over white first, or their colour values would
        // be compared without regard to how faint they are.
        const QColor c = compositeOver(image.pixelColor(x, y), Qt::white);
        if (relativeLuminance(c) < relativeLuminance(found)) found = c;
      }
    return found;
  };
  const GlassPalette &palette = context->palette();
  // Halfway between the two text colours in luminance. Smoothed edges are only lighter than the
  // pen, so the darkest pixel of a line tells which colour drew it.
  const double between = (relativeLuminance(compositeOver(palette.text, Qt::white)) +
                          relativeLuminance(compositeOver(palette.textSecondary, Qt::white))) /
                         2;
  EXPECT_LT(relativeLuminance(darkest(0)), between);          // "Hall" in the text colour
  EXPECT_GT(relativeLuminance(darkest(lineHeight)), between)  // only the detail below
      << darkest(lineHeight).name().toStdString();
  // The cut line still ends in an ellipsis at the end of the room.
  int lastInk = 0;
  // Finds the rightmost painted column of the second line. Beyond three quarters of the width,
  // column 120 of 160, the line was cut at the end of the room and not earlier.
  for (int x = 0; x < image.width(); ++x)
    for (int y = lineHeight; y < image.height(); ++y)
      if (image.pixelColor(x, y).alpha() > 0) lastInk = std::max(lastInk, x);
  EXPECT_GT(lastInk, image.width() * 3 / 4);
}

// On a right-to-left page a Latin name starts the line at the right and its count follows it
// to the left, in either direction of the application.
TEST_F(ReportCardsTest, ShareLabelReadsNameThenCountFromTheRight) {
  auto *label = shown(new ReportShareLabel(QStringLiteral("Mains"), QStringLiteral("303 ×")), 300);
  label->setLayoutDirection(Qt::RightToLeft);
  for (const Qt::LayoutDirection application : {Qt::LeftToRight, Qt::RightToLeft}) {
    // The label has its own direction, so changing the one of the application must make no
    // difference to where its text lies.
    QGuiApplication::setLayoutDirection(application);
    std::optional<QRectF> name, count, times;
    for (const screen_check::PaintedText &run : screen_check::paintedTexts(label)) {
      if (run.text.contains(QStringLiteral("Mains"))) name = run.rect;
      if (run.text.contains(QStringLiteral("303"))) count = run.rect;
      if (run.text.contains(QStringLiteral("×"))) times = run.rect;
    }
    // All three texts must have been painted, or the optionals below would be read while empty.
    ASSERT_TRUE(name && count && times);
    EXPECT_GT(name->right(), label->width() - 3) << application;
    EXPECT_LT(count->right(), name->left()) << application;
    // "303 ×" read from the right, as the ranked lists write their counts.
    EXPECT_LT(times->right(), count->left() + 0.5) << application;
  }
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// A name with letters the page's font lacks still shows them from a fallback font, as a plain
// text layout in that font draws it; a name the font has draws the same way.
TEST_F(ReportCardsTest, ShareLabelDrawsLettersItsFontLacksFromAFallback) {
  for (const QString &name : {QStringLiteral("\u53a8\u623f Hall"), QStringLiteral("Hall")}) {
    SCOPED_TRACE(name.toStdString());
    auto *label = shown(new ReportShareLabel(name, std::nullopt), 300);
    label->resize(300, label->heightForWidth(300));
    // Both images have the same size and format and start transparent, so they can be compared
    // pixel by pixel.
    const auto canvas = [&] {
      QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      return image;
    };
    QImage painted = canvas();
    // Drawing only the children leaves out the window background, which the reference image does
    // not have either.
    label->render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage expected = canvas();
    {
      QTextLayout layout(name, context->theme().font(TextRole::bodyMedium));
      // AlignAbsolute keeps left as left whatever the layout direction, so the reference starts at
      // x 0 where it is drawn.
      QTextOption option(Qt::AlignAbsolute | Qt::AlignLeft);
      option.setTextDirection(Qt::LeftToRight);
      layout.setTextOption(option);
      layout.beginLayout();
      layout.createLine().setLineWidth(300);
      layout.endLayout();
      // The painter lives in this inner block so that it has finished with the image before the
      // comparison.
      QPainter p(&expected);
      p.setPen(context->palette().text);
      layout.draw(&p, QPointF(0, 0));
    }
    // An exact match covers glyphs, position and colour at once; a different fallback font or a
    // shift of one pixel fails it.
    EXPECT_EQ(painted, expected);
  }
}

TEST_F(ReportCardsTest, ShareBarFillsItsShareClampedToTheTrack) {
  // 130 percent is cut to a full bar and 25 becomes 0.25. None of the shares is near one half,
  // where the middle pixel sampled below could fall on the edge of the fill.
  for (const auto &[percent, filled] : {std::pair{130, 1.0}, {0, 0.0}, {25, 0.25}}) {
    auto *row =
        shown(new ReportShareRow(*translations, QStringLiteral("Hall"), QStringLiteral("12 bills"),
                                 QStringLiteral("₺1.00"), percent, QColor(Qt::red)),
              400);
    EXPECT_DOUBLE_EQ(row->bar()->fraction(), filled);
    const QImage bar = row->bar()->grab().toImage();
    const QColor mid = bar.pixelColor(bar.width() / 2, bar.height() / 2);
    // Past its share the track shows; within it, the row's colour.
    EXPECT_EQ(mid.red() > 200 && mid.green() < 60, filled > 0.5) << percent;
  }
}

}  // namespace

namespace {

// The first row is short and the second far too long for 320 pixels, so one list shows both an
// unbroken name and one that is cut.
TEST_F(ReportCardsTest, RankedRowsWrapLongNamesAndKeepFiguresAtTheEnd) {
  const QString longName = QStringLiteral(
      "Izgara köfte tabağı, pilav, közlenmiş biber ve domates, "
      "ayran ile günün menüsü, büyük porsiyon");
  auto *rows =
      shown(new ReportRankedRows(
                {{QStringLiteral("Çay"), std::nullopt, QStringLiteral("12 ×"), money(4800)},
                 {longName, QStringLiteral("İçecekler"), QStringLiteral("3 ×"), money(123456)}}),
            320);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  EXPECT_EQ(rows->nameLines(0), QStringList{QStringLiteral("Çay")});
  const QStringList lines = rows->nameLines(1);
  // A name gets two lines at most; what does not fit ends in the ellipsis character, not in three
  // dots.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines[1].toStdString();
  // Wide enough for one line, the list is lower.
  EXPECT_GT(rows->heightForWidth(320), rows->heightForWidth(2000));
  EXPECT_EQ(rows->height(), rows->heightForWidth(320));

  // The figures lie at the end and the name at the start, mirrored in Arabic: the first row
  // has ink at the end edge and none between its short name and its count.
  const auto inked = [&](int from, int to) {
    const QImage image = rows->grab().toImage();
    for (int y = 0; y < 40 && y < image.height(); ++y)
      for (int x = from; x < to; ++x)
        if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
  };
  // The list is 320 wide, so columns 280 to 320 are its end edge, and 60 to 120 lie between the
  // short name and its count.
  EXPECT_TRUE(inked(280, 320));
  EXPECT_FALSE(inked(60, 120));
  rows->setLayoutDirection(Qt::RightToLeft);
  // The same ranges mirrored: 320 - 280 gives 0 to 40 for the figures, and 60 to 120 becomes 200
  // to 260 for the gap.
  EXPECT_TRUE(inked(0, 40));
  EXPECT_FALSE(inked(200, 260));
}

}  // namespace
