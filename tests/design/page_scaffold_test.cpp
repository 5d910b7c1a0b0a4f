/*
 * Drives real, shown page scaffolds and checks what a user would see: header state by scroll
 * offset, column geometry, the sticky section bar, pull to refresh, and palettes and backdrops.
 * Small helpers build a page in a window, scroll it through its own scroll bar or send it wheel
 * and mouse events, and the tests then read the page's state back. Numbers are logical pixels in
 * page coordinates unless a test reads an image. Widgets handed to a page are kept as raw
 * pointers, taken before the fields are moved away, so a test can still ask where they ended up.
 */
#include "design/page_scaffold.h"
#include "design/ambient_background.h"
#include "design/app_theme.h"
#include "design/chip_row.h"
#include "design/glass_back_button.h"
#include "design/glass_chip.h"
#include "design/glass_icon_button.h"
#include "design/header_backdrop.h"
#include "design/kit_context.h"
#include "design/page_column.h"
#include "design/page_header.h"
#include "design/section_bar.h"
#include "support/printers.h"
#include "support/run_task.h"

#include "design/loading_view.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

using testing_support::waitUntil;

namespace {

// Only the height is fixed; the width stays free, so the layout decides it and the column tests
// can measure the result. The widget has no parent yet, so it must be handed to a page or a
// layout.
QWidget *filler(int height) {
  auto *w = new QWidget;
  w->setFixedHeight(height);
  return w;
}

// The window is a member and must be declared first: the kit takes it as its parent, and the page
// becomes its child through the layout. Both are then deleted with the window, so nothing here may
// delete them.
struct Page {
  QWidget window;
  KitContext *kit = new KitContext(&window);
  PageScaffold *page = nullptr;
  Page(PageScaffoldFields fields, QSize size = {1000, 700},
       Qt::LayoutDirection direction = Qt::LeftToRight) {
    AccessibilityFlags flags;
    // With motion reduced, header and scroll changes land at once, so most tests can compare
    // values right after scrolling. It is set before the page is built.
    flags.reduceMotion = true;
    kit->setAccessibility(flags);
    window.setLayoutDirection(direction);
    window.resize(size);
    auto *layout = new QVBoxLayout(&window);
    // Without margins the page fills the window exactly, so the window width a test asks for is
    // also the page width its expected positions are worked out from.
    layout->setContentsMargins(0, 0, 0, 0);
    page = new PageScaffold(std::move(fields));
    layout->addWidget(page);
    window.show();
    // Geometry is final only once the window is shown. EXPECT is used since the ASSERT macros
    // return from the function, which a constructor does not allow.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // Goes through the scroll bar, which clamps the value to its range and signals the change before
  // returning. Only for pages with slivers: scrollArea() is null in body mode.
  void scrollTo(int y) { page->scrollArea()->verticalScrollBar()->setValue(y); }
  int scroll() const { return page->scrollArea()->verticalScrollBar()->value(); }
};

// Makes new widgets on each call, so one result must not feed two pages. The 3000 px sliver is far
// taller than the 700 px window, which leaves room for each offset the tests scroll to. Without a
// leading widget the page is a tab page.
PageScaffoldFields longPage(QWidget *leading = nullptr) {
  PageScaffoldFields f;
  f.title = QStringLiteral("Tables");
  f.leading = leading;
  f.actions = {new GlassIconButton(QStringLiteral("add_rounded"), QStringLiteral("Add"))};
  f.slivers = {filler(3000)};
  return f;
}

TEST(PageScaffold, TurnsScrolledPastTheTitleThreshold) {
  {
    Page p(longPage());
    // A page without a back button has a fixed threshold, while the second block below derives it
    // from the title's height.
    EXPECT_DOUBLE_EQ(p.page->scrolledThreshold(), 42);
    // The threshold itself still counts as unscrolled: 42 gives false and 43 gives true. The last
    // step, back to 10, shows that the state also clears on the way up.
    for (const auto &[y, scrolled] :
         std::vector<std::pair<int, bool>>{{0, false}, {42, false}, {43, true}, {10, false}}) {
      p.scrollTo(y);
      EXPECT_EQ(p.page->scrolled().value(), scrolled) << y;
      EXPECT_EQ(p.page->header()->isScrolled(), scrolled) << y;
      EXPECT_DOUBLE_EQ(p.page->scrollOffset().value(), y);
    }
  }
  {
    Page p(longPage(new GlassBackButton(QStringLiteral("Back"))));
    // Read from the shown page, since the height depends on the font and is known only after
    // layout.
    const double title = p.page->largeTitle()->height();
    ASSERT_GT(title, 0);
    // A title 41 px high gives 0.8 * 41 + 4 = 36.8. The scroll bar takes whole pixels, so 36 and
    // 37, the floor and the floor plus one, are the nearest offsets on either side.
    const double threshold = 0.8 * title + 4;
    EXPECT_DOUBLE_EQ(p.page->scrolledThreshold(), threshold);
    p.scrollTo(int(std::floor(threshold)));
    EXPECT_FALSE(p.page->scrolled().value());
    p.scrollTo(int(std::floor(threshold)) + 1);
    EXPECT_TRUE(p.page->scrolled().value());
  }
}

TEST(PageHeader, AtRestShowsTheLargeTitleAndOnceScrolledTheFrostedBar) {
  Page p(longPage());
  PageHeader *header = p.page->header();
  ASSERT_NE(header->largeTitle(), nullptr);
  EXPECT_TRUE(header->largeTitle()->isVisible());
  EXPECT_DOUBLE_EQ(header->backdrop()->opacity(), 0);
  p.scrollTo(200);
  QApplication::processEvents();
  // grab() paints the header right here, so the checks below see its state after a paint instead
  // of depending on when the window system asks for one.
  header->grab();
  EXPECT_FALSE(header->largeTitle()->isVisible());
  EXPECT_DOUBLE_EQ(header->scrolledProgress(), 1);  // Reduced motion: at once.
  EXPECT_DOUBLE_EQ(header->backdrop()->opacity(), 1);
  EXPECT_TRUE(header->compactTitleShown());
  p.scrollTo(0);
  header->grab();
  EXPECT_TRUE(header->largeTitle()->isVisible());
  EXPECT_DOUBLE_EQ(header->backdrop()->opacity(), 0);
}

TEST(HeaderBackdrop, BlursBySigmaOfTheGlassLevel) {
  for (const auto &[quality, sigma] : std::vector<std::pair<GlassQuality, double>>{
           {GlassQuality::full, 24.0}, {GlassQuality::reduced, 12.0}, {GlassQuality::solid, 0.0}}) {
    QWidget window;
    // The backdrop is given only the window, so the kit has to hang on that window before the
    // backdrop is built.
    auto *kit = new KitContext(&window);
    // The same default flags in each round, so that only the glass quality differs between them.
    kit->setAccessibility({});
    kit->setGlassQuality(quality);
    auto *backdrop = new HeaderBackdrop(&window);
    EXPECT_DOUBLE_EQ(backdrop->blurSigma(), sigma);
  }
}

// The divider line under the header lies on the backdrop's own last row, not below it.
TEST(HeaderBackdrop, DrawsItsBottomBorderInsideItself) {
  for (Brightness brightness : {Brightness::light, Brightness::dark}) {
    QWidget window;
    auto *kit = new KitContext(&window);
    kit->setTheme(buildAppTheme(brightness));
    // At solid quality the backdrop is a flat colour, which makes an exact comparison with the
    // palette possible.
    kit->setGlassQuality(GlassQuality::solid);
    auto *backdrop = new HeaderBackdrop(&window);
    backdrop->setOpacity(1);
    // At a height of 56 the rows run from 0 to 55, so row 55 is the last one and row 40 lies well
    // inside the surface.
    backdrop->resize(200, 56);
    const QImage shot = backdrop->grab().toImage();
    const QRgb surface = kit->palette().solidSurface.rgb();
    // The mask drops the alpha byte and compares only red, green and blue.
    EXPECT_EQ(shot.pixel(100, 40) & 0xFFFFFF, surface & 0xFFFFFF);
    EXPECT_NE(shot.pixel(100, 55) & 0xFFFFFF, surface & 0xFFFFFF) << "no border on the last row";
  }
}

TEST(PageScaffold, BodyModeKeepsTheHeaderStillWithoutBottomSpace) {
  PageScaffoldFields f;
  f.title = QStringLiteral("Kitchen");
  // Setting a body instead of slivers is what selects body mode; the page then has no scroll area,
  // hence the null check below.
  f.body = filler(100);
  Page p(f);
  EXPECT_TRUE(p.page->isBodyMode());
  EXPECT_EQ(p.page->scrollArea(), nullptr);
  EXPECT_EQ(p.page->bottomSpace(), 0);
  EXPECT_FALSE(p.page->header()->isScrolled());
}

// The compact class ends just below 600: a width of 599 still reserves 112 px at the bottom, 600
// only 24.
TEST(PageScaffold, KeepsRoomForTheFloatingBarOnlyInCompactWindows) {
  for (const auto &[width, room] :
       std::vector<std::pair<int, int>>{{480, 112}, {599, 112}, {600, 24}, {1280, 24}}) {
    Page p(longPage(), {width, 700});
    EXPECT_EQ(p.page->bottomSpace(), room) << width;
  }
}

// The page's column: between the insets, at most the limit; at the reading start, or in the
// middle yet never nearer an edge than that side's inset.
TEST(PageColumn, StandsAtTheReadingStartOrInTheMiddleUpToItsLimit) {
  // Margins are given as left, top, right, bottom. The wide insets differ on purpose, 8 on the
  // left and 24 on the right, so a mix-up of the sides shows. They name physical sides and do not
  // swap in right-to-left layouts.
  const QMarginsF wide(8, 16, 24, 0);
  const QMarginsF compact(16, 16, 16, 0);
  constexpr auto start = ColumnPlace::readingStart;
  constexpr auto middle = ColumnPlace::centred;
  constexpr auto ltr = Qt::LeftToRight;
  constexpr auto rtl = Qt::RightToLeft;
  struct Case {
    int width;
    QMarginsF insets;
    int limit;
    ColumnPlace place;
    Qt::LayoutDirection direction;
    // The expected result as left edge and width, the left edge being measured from the left in
    // both directions.
    PageColumn column;
  };
  // Right to left, the column ends at the right inset: 1600 - 24 - 960 = 616. At 740 only 740 - 8
  // - 24 = 708 is left, less than the limit of 720. Centred at 760 the left would be (760 - 720) /
  // 2 = 20, but that leaves 20 on the right where 24 is needed, so it moves to 16. A limit of 0
  // means none: 1280 - 32 = 1248.
  for (const Case &c : std::vector<Case>{{1600, wide, 960, start, ltr, {8, 960}},
                                         {1600, wide, 960, start, rtl, {616, 960}},
                                         {1280, wide, 720, start, ltr, {8, 720}},
                                         {1280, wide, 720, start, rtl, {536, 720}},
                                         {740, wide, 720, start, rtl, {8, 708}},
                                         {480, compact, 720, start, rtl, {16, 448}},
                                         {1600, wide, 960, middle, ltr, {320, 960}},
                                         {1280, wide, 720, middle, rtl, {280, 720}},
                                         {800, wide, 720, middle, ltr, {40, 720}},
                                         {760, wide, 720, middle, ltr, {16, 720}},
                                         {740, wide, 720, middle, ltr, {8, 708}},
                                         {480, compact, 720, middle, ltr, {16, 448}},
                                         {1280, wide, 0, start, rtl, {8, 1248}},
                                         {1280, wide, 0, middle, ltr, {8, 1248}}}) {
    // Names the row in any failure, which the bare numbers of the two comparisons would not.
    SCOPED_TRACE(testing::Message()
                 << c.width << " limit " << c.limit << (c.place == middle ? " centred" : " start")
                 << (c.direction == rtl ? " rtl" : " ltr"));
    const PageColumn got = pageColumn(c.width, c.insets, c.limit, c.place, c.direction);
    EXPECT_EQ(got.left, c.column.left);
    EXPECT_EQ(got.width, c.column.width);
  }
}

// A limited page lays its header and its content on one column in both reading directions,
// in sliver and body mode: the back button starts it, the actions end it, the title, the
// slivers and the body span it. The column starts at the reading start's inset, not in the
// middle, unless the page asks for a centred one.
TEST(PageScaffold, LimitedPageHeaderAndContentShareOneColumnFromTheReadingStart) {
  for (const int width : {1600, 1280, 800, 480}) {
    for (const int limit : {0, 720}) {
      for (const bool centred : {false, true}) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
          for (const bool bodyMode : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << width << " limit " << limit << (centred ? " centred" : " start")
                         << (direction == Qt::RightToLeft ? " rtl" : " ltr")
                         << (bodyMode ? " body" : " slivers"));
            PageScaffoldFields f;
            f.title = QStringLiteral("Tables");
            f.subtitle = QStringLiteral("Main Hall");
            // The pointers to both buttons and the content are kept apart from the fields, which
            // are moved into the page before anything is measured.
            auto *back = new GlassBackButton(QStringLiteral("Back"));
            f.leading = back;
            auto *add = new GlassIconButton(QStringLiteral("add_rounded"), QStringLiteral("Add"));
            f.actions = {add};
            f.limitWidth = true;
            f.columnWidth = limit;
            f.centreColumn = centred;
            QWidget *content = filler(bodyMode ? 400 : 3000);
            if (bodyMode)
              f.body = content;
            else
              f.slivers = {content};
            Page p(std::move(f), {width, 700}, direction);
            // The page reports its own column; the test first checks it against the insets, then
            // checks each widget against it.
            const PageColumn column = p.page->column();
            const auto inPage = [&](const QWidget *w) {
              return QRect(w->mapTo(p.page, QPoint(0, 0)), w->size());
            };
            // The column, from the width the content has (a scroll bar takes its share).
            const int area = bodyMode ? width : p.page->scrollArea()->viewport()->width();
            const int areaX =
                bodyMode ? 0 : p.page->scrollArea()->viewport()->mapTo(p.page, QPoint(0, 0)).x();
            // The same boundary of 600 as for the bottom space. Of the widths tried here only 480
            // is compact and gets 16 px on both sides; the others get 8 and 24.
            const bool compact = width < 600;
            const int left = compact ? 16 : 8;
            const int right = compact ? 16 : 24;
            const int room = area - left - right;
            // A column width of 0 falls back to 960 here, whereas a limit of 0 passed to
            // pageColumn() means no limit at all.
            const int max = limit > 0 ? limit : 960;
            // In body mode at 800 px the room is 800 - 8 - 24 = 768: a limit of 720 gives 720,
            // while the default of 960 does not fit and gives 768.
            EXPECT_EQ(column.width, std::min(max, room));
            // Centring shows only when there is room to spare. At 480 the room of 448 is below
            // either limit, so the column fills it and the insets alone place it, which the two
            // branches below check. The tolerance of 1 covers an odd remainder that cannot be
            // halved.
            if (centred && room > max)
              EXPECT_NEAR(column.left - areaX, areaX + area - column.right(), 1) << "centred";
            else if (direction == Qt::LeftToRight)
              EXPECT_EQ(column.left - areaX, left) << "at the left inset";
            else
              EXPECT_EQ(areaX + area - column.right(), right) << "at the right inset";
            const QRect shown = inPage(content);
            EXPECT_EQ(shown.left(), column.left);
            // QRect::right() is the last pixel inside, left + width - 1, while the column's
            // right() is the edge just past it, hence the + 1 here and below.
            EXPECT_EQ(shown.right() + 1, column.right());
            const QRect title = inPage(p.page->largeTitle());
            if (direction == Qt::LeftToRight)
              EXPECT_EQ(title.left(), column.left);
            else
              EXPECT_EQ(title.right() + 1, column.right());
            const QRect backAt = inPage(back);
            const QRect addAt = inPage(add);
            if (direction == Qt::LeftToRight) {
              EXPECT_EQ(backAt.left(), column.left);
              EXPECT_EQ(addAt.right() + 1, column.right());
            } else {
              EXPECT_EQ(backAt.right() + 1, column.right());
              EXPECT_EQ(addAt.left(), column.left);
            }
            // The back button keeps the page's top inset.
            EXPECT_EQ(backAt.top(), 16);
          }
        }
      }
    }
  }
}

// 960 px and the insets at most, from the left edge, on a window 1600 px wide.
TEST(PageScaffold, LimitedWidthContentStartsAtTheLeftEdgeNotCentred) {
  PageScaffoldFields f = longPage();
  f.limitWidth = true;
  f.subtitle = QStringLiteral("Terrace");
  // The fields are passed by copy, not moved, because the loop at the end still reads f.slivers;
  // both copies point to the same widgets.
  Page p(f, {1600, 700});
  // Found by its object name, so the header has to keep that name for this and the other tests
  // that look it up.
  auto *column = p.page->findChild<QWidget *>(QStringLiteral("headerColumn"));
  ASSERT_NE(column, nullptr);
  const QRect inPage(column->mapTo(p.page, QPoint(0, 0)), column->size());
  EXPECT_EQ(inPage.left(), 8);
  EXPECT_EQ(inPage.width(), 960);
  EXPECT_EQ(p.page->largeTitle()->mapTo(p.page, QPoint(0, 0)).x(), 8);
  for (QWidget *sliver : f.slivers) EXPECT_EQ(sliver->mapTo(p.page, QPoint(0, 0)).x(), 8);
}

// A page of a sticky bar and five sections of 400 px.
// Built before the page, which the page's fields point into.
struct SectionData {
  // Section blocks by id, not owned here. The bar asks for them through a callback, so removing an
  // entry makes that section look as if it were not built.
  QHash<QString, QWidget *> blocks;
  StickySectionBar *sticky = nullptr;
  // The ids the bar reported, in order, so a test can check that there were none or no extra ones.
  QStringList selected;
};

// The order of the bases matters. fields(this) runs while the Page base is being set up and writes
// to sticky and blocks, so SectionData must already be constructed; the other way round it would
// write to members that do not exist yet.
struct SectionPage : SectionData, Page {
  static PageScaffoldFields fields(SectionPage *self) {
    PageScaffoldFields f;
    f.title = QStringLiteral("Menu");
    QList<SectionEntry> entries;
    for (int i = 0; i < 5; ++i)
      entries << SectionEntry{i, QStringLiteral("s%1").arg(i), QStringLiteral("Section %1").arg(i)};
    // Both callbacks keep a pointer to this object, so it must stay where it was built. value()
    // returns null for an unknown id instead of adding an entry.
    self->sticky = new StickySectionBar(
        entries, [self](const QString &id) { return self->blocks.value(id); },
        [self](const QString &id) { self->selected << id; });
    // The 300 px above the bar keep it away from the header at rest, so it has to be scrolled
    // before it pins.
    f.slivers << filler(300) << self->sticky;
    for (int i = 0; i < 5; ++i) {
      QWidget *block = filler(400);
      self->blocks.insert(QStringLiteral("s%1").arg(i), block);
      f.slivers << block;
    }
    return f;
  }
  explicit SectionPage(QSize size = {1000, 700}, Qt::LayoutDirection direction = Qt::LeftToRight)
      : Page(fields(this), size, direction) {}
  SectionBar *bar() const { return sticky->bar(); }
  // Where the section's top shows in the page, below the pinned header and bar.
  int topInPage(const QString &id) { return blocks[id]->mapTo(page, QPoint(0, 0)).y(); }
};

TEST(SectionBar, FollowsTheScrollPosition) {
  SectionPage p;
  SectionBar *bar = p.bar();
  EXPECT_EQ(bar->activeId(), QStringLiteral("s0"));
  EXPECT_TRUE(bar->chip(QStringLiteral("s0"))->isSelected());
  // The offset is an optional and is read without a check, which needs the section's block to
  // exist.
  const double s2 = *bar->sectionOffset(QStringLiteral("s2"));
  struct Case {
    double pixels;
    const char *active;
  };
  // A section becomes active 24 px before its offset is reached: at s2 - 25 the active one is
  // still s1, at s2 - 24 it is s2.
  for (const Case c :
       {Case{s2 - 25, "s1"}, Case{s2 - 24, "s2"}, Case{s2 + 10, "s2"}, Case{0, "s0"}}) {
    p.scrollTo(int(c.pixels));
    EXPECT_EQ(bar->activeId(), QString::fromLatin1(c.active)) << c.pixels;
  }
  // At the very end the last section is active even though it starts below the bar.
  p.scrollTo(p.page->scrollArea()->verticalScrollBar()->maximum() - 3);
  // Three pixels short of the maximum already counts as the end. The last block is 400 px high in
  // a taller view, so its top cannot scroll up as far as the bar.
  EXPECT_EQ(bar->activeId(), QStringLiteral("s4"));
  EXPECT_TRUE(p.selected.contains(QStringLiteral("s4")));
}

TEST(SectionBar, ReportsOnlyWhatTheScrollOrATapChangesNotItsFirstLayout) {
  SectionPage p;
  SectionBar *bar = p.bar();
  // Laid out, resized and grown: still the first section, and nobody chose it.
  p.window.resize(p.window.width(), p.window.height() - 40);
  p.blocks[QStringLiteral("s4")]->setFixedHeight(600);
  // Layout requests are posted events, so the event loop has to run before the new sizes can have
  // any effect on the bar.
  QTest::qWait(20);
  EXPECT_EQ(bar->activeId(), QStringLiteral("s0"));
  EXPECT_TRUE(p.selected.isEmpty()) << p.selected.join(u',').toStdString();

  const double s2 = *bar->sectionOffset(QStringLiteral("s2"));
  p.scrollTo(int(s2));
  p.scrollTo(0);
  // Each jump reports only the section it ends on: s1 is passed on the way but not listed, and
  // neither id appears twice.
  EXPECT_EQ(p.selected, (QStringList{QStringLiteral("s2"), QStringLiteral("s0")}));
}

// A row of chips wider than the bar shows the active chip whole, from either end and in
// either direction.
TEST(SectionBar, TheActiveChipShowsWholeInARowWiderThanTheBar) {
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    SCOPED_TRACE(direction == Qt::RightToLeft ? "rtl" : "ltr");
    SectionPage p({360, 700}, direction);
    SectionBar *bar = p.bar();
    QScrollArea *row = bar->chipRow();
    // Checks the premise first: at a width of 360 the five chips must not fit, or the test would
    // pass without the row moving.
    ASSERT_GT(row->widget()->width(), row->viewport()->width());
    const auto whole = [&](const char *id) {
      GlassChip *chip = bar->chip(QString::fromLatin1(id));
      const QRect shown(chip->mapTo(row->viewport(), QPoint(0, 0)), chip->size());
      // contains() needs the whole rectangle inside, so a chip cut off at either end does not
      // count.
      return row->viewport()->rect().contains(shown);
    };
    EXPECT_EQ(bar->activeId(), QStringLiteral("s0"));
    EXPECT_TRUE(whole("s0"));
    p.scrollTo(p.page->scrollArea()->verticalScrollBar()->maximum());
    ASSERT_EQ(bar->activeId(), QStringLiteral("s4"));
    // Polled, since the chip row may still be on its way when the active id has already changed.
    EXPECT_TRUE(waitUntil([&] { return whole("s4"); }));
  }
}

TEST(SectionBar, PinsBelowTheHeaderWithItsBackdropOnceContentRunsUnderIt) {
  SectionPage p;
  SectionBar *bar = p.bar();
  EXPECT_FALSE(bar->overlapsContent());
  // The header bar is 56 px high. At rest the section bar stands lower, in the flow of the
  // content; once scrolled it stops at exactly 56.
  EXPECT_GT(bar->y(), 56);
  p.scrollTo(900);
  EXPECT_EQ(bar->y(), 56);
  EXPECT_TRUE(bar->overlapsContent());
  EXPECT_DOUBLE_EQ(bar->backdrop()->opacity(), 1);
}

TEST(PageScaffold, BesideAToolbarTheActionsRestInItsRowAndMoveToTheBar) {
  PageScaffoldFields f = longPage();
  auto *toolbar =
      new GlassIconButton(QStringLiteral("storefront_rounded"), QStringLiteral("Branch"));
  f.toolbar = toolbar;
  // Taken before the fields are moved into the page, as it is the same widget that is looked for
  // afterwards.
  QWidget *action = f.actions[0];
  Page p(std::move(f), {1280, 700});
  ASSERT_TRUE(action->isVisible());
  const QPoint actionAt = action->mapTo(p.page, QPoint(0, 0));
  const QPoint toolbarAt = toolbar->mapTo(p.page, QPoint(0, 0));
  EXPECT_EQ(toolbarAt.x(), 8);  // start-aligned, not centred in the row
  EXPECT_GT(actionAt.x(), toolbarAt.x());
  // Compares the vertical centres, since the two may differ in height; the tolerance of 1 absorbs
  // the halving of odd heights.
  EXPECT_NEAR(actionAt.y() + action->height() / 2, toolbarAt.y() + toolbar->height() / 2, 1);

  p.scrollTo(200);
  ASSERT_TRUE(p.page->header()->isScrolled());
  EXPECT_TRUE(action->isVisible());
  // Visibility alone would not show where the button is, so its place inside the header is checked
  // as well.
  EXPECT_TRUE(p.page->header()->isAncestorOf(action));
  EXPECT_TRUE(p.page->header()->isAncestorOf(toolbar));
}

TEST(PageScaffold, InsetsFollowTheWindowClassAsTheWindowIsResized) {
  Page p(longPage(), {1280, 700});
  auto *column = p.page->findChild<QWidget *>(QStringLiteral("headerColumn"));
  ASSERT_TRUE(column);
  EXPECT_EQ(column->layout()->contentsMargins().left(), 8);
  EXPECT_EQ(column->layout()->contentsMargins().right(), 24);
  p.window.resize(480, 700);
  // The resize reaches the nested layouts through the event loop, so the new margins are read only
  // after it has run.
  QTest::qWait(20);
  EXPECT_EQ(column->layout()->contentsMargins().left(), 16);
  EXPECT_EQ(column->layout()->contentsMargins().right(), 16);
  EXPECT_EQ(p.page->header()->largeTitle()->mapTo(p.page, QPoint(0, 0)).x(), 16);
}

TEST(SectionBar, FollowsItsPlaceWhenContentAboveItsContainerGrows) {
  // The bar sits in a column of controls; a block above the column grows (a summary that
  // wraps to a second row), which moves the column but not the bar within it.
  QWidget *above = filler(100);
  auto *column = new QWidget;
  auto *columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(0, 0, 0, 0);
  // One section whose block is never found and a callback that does nothing: only the position of
  // the bar matters here.
  auto *sticky = new StickySectionBar(
      {SectionEntry{0, QStringLiteral("s0"), QStringLiteral("Section 0")}},
      [](const QString &) { return nullptr; }, [](const QString &) {});
  columnLayout->addWidget(sticky);
  PageScaffoldFields f;
  f.title = QStringLiteral("Tables");
  f.slivers = {above, column, filler(2000)};
  Page p(std::move(f));
  const int before = sticky->bar()->y();
  above->setFixedHeight(160);
  QTest::qWait(50);  // the layouts settle
  // The block above grows from 100 to 160, so the bar has to move by 60.
  EXPECT_EQ(sticky->bar()->y(), before + 60);
  // The sticky widget keeps the place in the flow, while the bar is positioned in page
  // coordinates. Unpinned, the two have to agree.
  EXPECT_EQ(sticky->bar()->y(), sticky->mapTo(p.page, QPoint(0, 0)).y());
}

TEST(SectionBar, AChipTapShowsTheSectionsFirstRowsBelowThePinnedBars) {
  SectionPage p;
  QTest::mouseClick(p.bar()->chip(QStringLiteral("s3")), Qt::LeftButton);
  EXPECT_EQ(p.bar()->activeId(), QStringLiteral("s3"));
  // While a tap scrolls the page, the bar can stop following the scroll position. It must follow
  // again afterwards, or later scrolling would no longer change the active chip.
  EXPECT_FALSE(p.bar()->isSyncSuspended());
  // The header's 56 px and the section bar's 56 px are both pinned, so the section's top shows at
  // 112.
  EXPECT_EQ(p.topInPage(QStringLiteral("s3")), 56 + 56);
  // Tapping the active chip again still scrolls the page back to it.
  p.scrollTo(p.scroll() + 30);
  // 30 px further down is still inside the 400 px section, so the tap below hits a chip that is
  // already active.
  EXPECT_EQ(p.bar()->activeId(), QStringLiteral("s3"));
  QTest::mouseClick(p.bar()->chip(QStringLiteral("s3")), Qt::LeftButton);
  EXPECT_EQ(p.topInPage(QStringLiteral("s3")), 56 + 56);
}

TEST(SectionBar, ASectionNotBuiltEndsTheWalkAndAVanishedActiveFallsBackToTheFirst) {
  SectionPage p;
  p.blocks.remove(QStringLiteral("s2"));
  // Far enough down to be past s2, yet 200 px short of the end, where the last section would win
  // regardless of the walk.
  p.scrollTo(p.page->scrollArea()->verticalScrollBar()->maximum() - 200);
  // The walk over the sections stops at the first missing block, so s1 stays active although s3
  // and s4 still exist.
  EXPECT_EQ(p.bar()->activeId(), QStringLiteral("s1"));
  // None of the new ids match the active s1, so the bar has to choose again and takes the first
  // one.
  p.bar()->setSections({SectionEntry{std::nullopt, QStringLiteral("x"), QStringLiteral("X")},
                        SectionEntry{std::nullopt, QStringLiteral("y"), QStringLiteral("Y")}});
  EXPECT_EQ(p.bar()->activeId(), QStringLiteral("x"));
  EXPECT_TRUE(p.bar()->chip(QStringLiteral("x"))->isSelected());
}

}  // namespace

namespace {

// A style sheet anywhere on the way would hand the page's labels the application's light
// palette, leaving dark text on the dark theme.
TEST(PageScaffold, TextInsideThePageFollowsTheWindowsDarkPalette) {
  QWidget window;
  const AppTheme dark = buildAppTheme(Brightness::dark);
  // Set on the window only, so the label can get these colours just by inheriting them through
  // each widget in between.
  window.setPalette(dark.qtPalette);
  auto *layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *row = new QLabel(QStringLiteral("Tea 3"));
  PageScaffoldFields fields;
  fields.title = QStringLiteral("Menu");
  fields.slivers = {row};
  auto *page = new PageScaffold(std::move(fields));
  layout->addWidget(page);
  window.resize(480, 820);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(row->palette().color(QPalette::WindowText), dark.qtPalette.color(QPalette::WindowText));
  // QScrollArea::setWidget() turns automatic background filling on, so the page has to turn it off
  // again afterwards or the content would cover the backdrop.
  EXPECT_FALSE(page->scrollArea()->widget()->autoFillBackground());
}

}  // namespace

namespace {

// Waits for the test's word by looking now and then: QTimer's signals are private, and
// QCoro's signal awaiter binds their null tag argument to a reference.
QCoro::Task<> countAndWait(int *calls, const bool *done) {
  // A QCoro task runs at once up to its first wait, so the count is already up when the triggering
  // event returns. If done is set from the start, the task ends without waiting. Both pointers are
  // read while it runs, so the variables must outlive it.
  ++*calls;
  while (!*done) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
}

// A positive angle turns the wheel up, and 120 is one notch of an ordinary mouse. sendEvent()
// delivers it before returning, so the effect can be checked on the next line.
void wheel(QWidget *target, int angle) {
  QWheelEvent event(QPointF(20, 200), target->mapToGlobal(QPointF(20, 200)), QPoint(),
                    QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

// Lets the wheel rest long enough to end its gesture.
void restWheel() {
  // 30 ms more than the gap that ends a gesture, so that a slightly early timer does not leave the
  // old one open.
  QTest::qWait(PullToRefresh::wheelGestureGapMs + 30);
}

void mouse(QWidget *target, QEvent::Type type, int y) {
  const QPointF at(20, y);
  // buttons() tells what is held after the event: nothing on release, the left button during press
  // and move.
  const Qt::MouseButtons buttons =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// A pull counts only from the top edge, runs the action once, and the spinner stays until the
// action ends.
TEST(PageScaffold, PullAtTheTopRefreshesOnceAndShowsTheSpinnerUntilDone) {
  int calls = 0;
  bool done = false;
  PageScaffoldFields fields = longPage();
  fields.onRefresh = [&] { return countAndWait(&calls, &done); };
  Page p(std::move(fields));
  QWidget *viewport = p.page->scrollArea()->viewport();
  PullToRefresh *refresh = p.page->pullToRefresh();
  ASSERT_NE(refresh, nullptr);

  p.scrollTo(300);
  wheel(viewport, 120);  // Scrolls up without pulling.
  p.scrollTo(300);
  EXPECT_EQ(calls, 0);

  p.scrollTo(0);
  wheel(viewport, 120);  // The spin that reached the top goes on: no pull of its own.
  wheel(viewport, 120);
  EXPECT_EQ(calls, 0);
  restWheel();
  // After the rest this is a new gesture that starts at the top, and two notches are enough to
  // trigger the refresh.
  wheel(viewport, 120);
  wheel(viewport, 120);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(refresh->isRefreshing());
  auto *spinner = p.page->scrollArea()->findChild<ProgressSpinner *>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_TRUE(spinner->isVisible());
  EXPECT_GE(spinner->y(), PullToRefresh::edgeOffset);

  wheel(viewport, 120);  // Pulls while refreshing start nothing.
  wheel(viewport, 120);
  EXPECT_EQ(calls, 1);
  done = true;
  // The task looks at done only every 5 ms, so the end of the refresh has to be waited for.
  ASSERT_TRUE(waitUntil([&] { return !refresh->isRefreshing(); }));
  EXPECT_FALSE(spinner->isVisible());
}

// A page that does not offer the gesture for now (a list being reordered, a status not yet read)
// shows and runs nothing for a pull, and pulls again once it offers it.
TEST(PageScaffold, APullWhileTheGestureIsNotOfferedRunsNothing) {
  int calls = 0;
  bool done = true;
  PageScaffoldFields fields = longPage();
  fields.onRefresh = [&] { return countAndWait(&calls, &done); };
  Page p(std::move(fields));
  QWidget *viewport = p.page->scrollArea()->viewport();
  PullToRefresh *refresh = p.page->pullToRefresh();
  refresh->setOffered(false);
  // Four notches, twice as many as trigger a refresh below once the gesture is offered again.
  for (int notch = 0; notch < 4; ++notch) wheel(viewport, 120);
  mouse(viewport, QEvent::MouseButtonPress, 100);
  // A drag of 100 px, the distance that does start a refresh in the drag test further down.
  mouse(viewport, QEvent::MouseMove, 200);
  mouse(viewport, QEvent::MouseButtonRelease, 200);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(refresh->isRefreshing());
  EXPECT_FALSE(p.page->scrollArea()->findChild<ProgressSpinner *>()->isVisible());
  refresh->setOffered(true);
  // The notches above belong to a spin that began while nothing was offered; without a rest the
  // next ones would continue it.
  restWheel();
  wheel(viewport, 120);
  wheel(viewport, 120);
  EXPECT_EQ(calls, 1);
}

// However long the wheel turns at the top, and whether the refresh ends meanwhile or not, one
// spin refreshes once; after a rest the wheel pulls again.
TEST(PageScaffold, OneWheelSpinRefreshesAtMostOnce) {
  for (const bool endsAtOnce : {true, false}) {
    SCOPED_TRACE(endsAtOnce ? "refresh ends at once" : "refresh ends during the spin");
    int calls = 0;
    bool done = endsAtOnce;
    PageScaffoldFields fields = longPage();
    fields.onRefresh = [&] { return countAndWait(&calls, &done); };
    Page p(std::move(fields));
    QWidget *viewport = p.page->scrollArea()->viewport();
    PullToRefresh *refresh = p.page->pullToRefresh();
    for (int notch = 0; notch < 20; ++notch) {
      wheel(viewport, 120);
      QTest::qWait(5);
      // This is the sixth notch. In the round where the refresh is still running it ends here, and
      // the remaining 14 notches of the same spin must not start another.
      if (notch == 5) {
        done = true;
        ASSERT_TRUE(waitUntil([&] { return !refresh->isRefreshing(); }));
      }
    }
    EXPECT_EQ(calls, 1);
    restWheel();
    done = true;
    wheel(viewport, 120);
    wheel(viewport, 120);
    EXPECT_EQ(calls, 2);
  }
}

// A drag refreshes once per press; one that began while a refresh ran stays spent after it.
TEST(PageScaffold, OneDragRefreshesAtMostOnce) {
  int calls = 0;
  bool done = false;
  PageScaffoldFields fields = longPage();
  fields.onRefresh = [&] { return countAndWait(&calls, &done); };
  Page p(std::move(fields));
  QWidget *viewport = p.page->scrollArea()->viewport();
  PullToRefresh *refresh = p.page->pullToRefresh();
  mouse(viewport, QEvent::MouseButtonPress, 100);
  // 30 moves over 300 px, three times the distance that is enough for a refresh, and all within
  // one press.
  for (int y = 110; y <= 400; y += 10) mouse(viewport, QEvent::MouseMove, y);
  mouse(viewport, QEvent::MouseButtonRelease, 400);
  EXPECT_EQ(calls, 1);

  mouse(viewport, QEvent::MouseButtonPress, 100);
  mouse(viewport, QEvent::MouseMove, 200);
  done = true;
  ASSERT_TRUE(waitUntil([&] { return !refresh->isRefreshing(); }));
  // 200 px more after the refresh has ended would be enough for a new one, but this press began
  // while it ran.
  mouse(viewport, QEvent::MouseMove, 400);
  mouse(viewport, QEvent::MouseButtonRelease, 400);
  EXPECT_EQ(calls, 1);

  mouse(viewport, QEvent::MouseButtonPress, 100);
  mouse(viewport, QEvent::MouseMove, 200);
  mouse(viewport, QEvent::MouseButtonRelease, 200);
  EXPECT_EQ(calls, 2);
}

TEST(PageScaffold, BodyModeHasNoPullToRefresh) {
  PageScaffoldFields fields;
  fields.title = QStringLiteral("Kitchen");
  fields.body = new QWidget;
  // An empty task is enough, since in body mode there is no pull that could run the action.
  fields.onRefresh = [] { return QCoro::Task<>(); };
  Page p(std::move(fields));
  EXPECT_EQ(p.page->pullToRefresh(), nullptr);
}

}  // namespace

namespace {

// A page brings its own ambient background only where nothing behind it paints one already.
TEST(PageScaffold, PaintsItsOwnBackdropOnlyOutsideAnAmbientBackground) {
  QWidget window;
  new KitContext(&window);
  window.resize(800, 600);
  auto *shell = new AmbientBackground(&window);
  // The shell takes the left half of the window and the lone page the right half, so neither
  // covers the other and visibility depends only on the page's own choice.
  shell->setGeometry(0, 0, 400, 600);
  PageScaffoldFields inShellFields;
  inShellFields.title = QStringLiteral("Tab");
  auto *inShell = new PageScaffold(std::move(inShellFields));
  shell->setChild(inShell);
  PageScaffoldFields aloneFields;
  aloneFields.title = QStringLiteral("Alone");
  auto *alone = new PageScaffold(std::move(aloneFields), &window);
  alone->setGeometry(400, 0, 400, 600);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto ownBackdrop = [](PageScaffold *page) {
    // Direct children only, so that a backdrop deeper inside the page is not taken for the page's
    // own.
    return page->findChild<AmbientBackground *>(QString(), Qt::FindDirectChildrenOnly);
  };
  // Both pages have a backdrop of their own; inside the shell it is merely hidden.
  ASSERT_NE(ownBackdrop(inShell), nullptr);
  EXPECT_FALSE(ownBackdrop(inShell)->isVisible());
  ASSERT_NE(ownBackdrop(alone), nullptr);
  EXPECT_TRUE(ownBackdrop(alone)->isVisible());
}

}  // namespace

namespace {
// Pixels of `image` inside `area` that stand out from the colour at its first pixel.
int markedPixels(const QImage &image, const QRect &area) {
  // The corner pixel stands for the background, so the area has to start beside the text, not on
  // it.
  const QColor ground = image.pixelColor(area.topLeft());
  int marked = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Adds up the differences of the three channels, so soft shades of the backdrop do not
      // count: 40 in each makes 120 and is ignored, 50 in each makes 150 and counts.
      if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
              std::abs(c.blue() - ground.blue()) >
          120)
        ++marked;
    }
  return marked;
}
}  // namespace

// Once the large title has scrolled under the bar, the compact title shows over the frosted
// backdrop, not beneath it.
TEST(PageHeader, ScrolledShowsTheCompactTitleOverTheBackdrop) {
  for (QWidget *leading : {static_cast<QWidget *>(nullptr),
                           static_cast<QWidget *>(new GlassBackButton(QStringLiteral("Back")))}) {
    PageScaffoldFields f = longPage(leading);
    // Wide letters, so that the middle of the bar is sure to hold enough text pixels to count.
    f.title = QStringLiteral("WWWWWWWW");
    Page p(f);
    PageHeader *header = p.page->header();
    p.scrollTo(400);
    QApplication::processEvents();
    ASSERT_TRUE(header->compactTitleShown());
    const QImage shot = header->grab().toImage();
    const int dpr = int(shot.devicePixelRatio());
    // An 80 by 40 area in the middle, in logical pixels, while the image has device pixels. With a
    // 1000 px wide header and a ratio of 2, the area at (460, 8) becomes one of 160 by 80 at (920,
    // 16).
    const QRect middle(header->width() / 2 - 40, 8, 80, 40);
    EXPECT_GT(markedPixels(shot, QRect(middle.topLeft() * dpr, middle.size() * dpr)), 20)
        << (leading ? "with a back button" : "tab page");
  }
}

// A limited tab page ends its title row, actions included, where its content column ends.
TEST(PageScaffold, LimitedTabPageActionsEndWithTheContentColumn) {
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    SCOPED_TRACE(direction == Qt::RightToLeft ? "rtl" : "ltr");
    PageScaffoldFields f = longPage();
    f.limitWidth = true;
    QWidget *action = f.actions.front();
    Page p(f, {1600, 700}, direction);
    auto *column = p.page->findChild<QWidget *>(QStringLiteral("headerColumn"));
    ASSERT_NE(column, nullptr);
    const QRect col(column->mapTo(p.page, QPoint(0, 0)), column->size());
    const QRect act(action->mapTo(p.page, QPoint(0, 0)), action->size());
    const QMargins inner = column->layout()->contentsMargins();
    // Makes sure the limit takes effect; in a column as wide as the window the check below would
    // prove nothing.
    ASSERT_LT(col.width(), 1600);
    EXPECT_TRUE(act.left() >= col.left() && act.right() <= col.right())
        << act.x() << " outside " << col.x() << "+" << col.width();
    if (direction == Qt::LeftToRight) {
      // Both right() values are the last pixel inside, so they compare directly, without the + 1
      // needed against a column's edge.
      EXPECT_EQ(act.right(), col.right() - inner.right());
    }
  }
}
