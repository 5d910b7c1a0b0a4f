/*
 * Drives the floor screen as a user would and checks tiles, areas, branch switching, adding a
 * table and keyboard order, after first checking the figures and grid sizes it is built on. Screen
 * tests run on a shared fixture with a window, a router and a server whose answers can be altered,
 * and the derived classes change the account or the length of names. Loading and layout both need
 * turns of the event loop, so tests wait for tiles before they look. After a change of branch the
 * screen is looked up again instead of being kept.
 */
#include "features/floor/floor_screen.h"
#include "core/i18n/translations.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/section_bar.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/floor/add_table_dialog.h"
#include "features/floor/floor_figures.h"
#include "features/floor/floor_summary_strip.h"
#include "features/floor/floor_table_tile.h"
#include "features/floor/table_grid.h"
#include "features/floor/tables_family.h"
#include "features/order/order_screen.h"
#include "features/order/product_grid.h"
#include "floor_screens_fixture.h"
#include "printers.h"
#include "run_task.h"
#include "screen_check.h"
#include "shell/home_shell_page.h"
#include "shell/offline_banner.h"
#include "tab_walk.h"

#include <QLineEdit>
#include <QTest>

using features_testing::FloorScreensFixture;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

// Builds a table whose name equals its id. Without openTotal it has no bill and counts as free;
// with one it is busy, and openedMinutesAgo only matters then.
TableInfo table(const char *id, const char *area, bool active = true,
                std::optional<qint64> openTotal = std::nullopt, qint64 openedMinutesAgo = 0) {
  TableInfo::Fields fields;
  fields.id = QString::fromLatin1(id);
  fields.name = fields.id;
  fields.area = QString::fromUtf8(area);
  fields.isActive = active;
  if (openTotal) {
    OpenBillSummary::Fields bill;
    bill.id = fields.id + QStringLiteral("-bill");
    bill.total = *openTotal;
    bill.itemCount = 1;
    // Counts back from the same second as kNow, and the two must stay equal. 50 minutes ago is
    // 1,000,000,000 - 3,000 = 999,997,000 seconds, then turned into microseconds.
    bill.openedAt = DateTime::fromMicrosecondsSinceEpoch(
        (1'000'000'000LL - openedMinutesAgo * 60) * 1'000'000, true);
    fields.bill = OpenBillSummary(bill);
  }
  return TableInfo(fields);
}

const DateTime kNow = DateTime::fromMicrosecondsSinceEpoch(1'000'000'000LL * 1'000'000, true);

QStringList namesOf(const QList<FloorArea> &areas) {
  QStringList names;
  for (const FloorArea &area : areas) names << area.name;
  return names;
}

TEST(FloorFigures, AreasKeepTheirFirstOrderAndInactiveTablesOnlyCountInTheMoney) {
  // An empty area goes under the given default name, Main, while the single space of t5 stays an
  // area of its own. Both bills count as busy and add up, 1500 + 2500 = 4000, although t6 is
  // inactive.
  const QList<TableInfo> tables{table("t1", "Terrace"), table("t2", ""),
                                table("t3", "Terrace"), table("t4", "Hall", true, 1500, 50),
                                table("t5", " "),       table("t6", "Hall", false, 2500, 90)};
  const FloorFigures all = floorFiguresOf(tables, QStringLiteral("all"), kNow, 45min, "Main");
  EXPECT_EQ(namesOf(all.areas), (QStringList{"Terrace", "Main", "Hall", " "}));
  EXPECT_EQ(all.areas.at(0).tables.size(), 2);
  EXPECT_EQ(all.busy, 2);
  EXPECT_EQ(all.all, 6);
  EXPECT_EQ(all.busyTotal, 4000);
  EXPECT_EQ(all.attention, 1);  // t4 only: the inactive t6 never needs attention

  const FloorFigures busy = floorFiguresOf(tables, QStringLiteral("busy"), kNow, 45min, "Main");
  EXPECT_EQ(namesOf(busy.areas), QStringList{"Hall"});
  // Hall drops out because its tables have open bills. The remaining areas keep the order they had
  // unfiltered.
  const FloorFigures free = floorFiguresOf(tables, QStringLiteral("free"), kNow, 45min, "Main");
  EXPECT_EQ(namesOf(free.areas), (QStringList{"Terrace", "Main", " "}));
  const FloorFigures none =
      floorFiguresOf({table("t1", "A")}, QStringLiteral("busy"), kNow, 45min, "Main");
  EXPECT_TRUE(none.areas.isEmpty());
  // The total is taken before the filter, so it stays 1 although no area is left to show.
  EXPECT_EQ(none.all, 1);
}

TEST(FloorGrids, ColumnsAndTileSizesFollowTheWidth) {
  struct Case {
    double width;
    int tableColumns;
    double tableTile;
  };
  // The expected widths imply a gap of 12 between columns: 3 x 212 + 2 x 12 = 660 and 2 x 105.5 +
  // 12 = 223. 222 and 223 sit on either side of the step from one column to two.
  for (const Case &c : {Case{660, 3, 212}, Case{222, 1, 222}, Case{223, 2, 105.5}}) {
    EXPECT_EQ(TableGrid::columnsFor(c.width), c.tableColumns) << c.width;
    EXPECT_DOUBLE_EQ(TableGrid::tileSizeFor(c.width, 1.08, 116).width(), c.tableTile) << c.width;
  }
  EXPECT_DOUBLE_EQ(tableGridAspectFor(700), 1.08);
  EXPECT_DOUBLE_EQ(tableGridAspectFor(599), 1.35);
  // A narrow tile is held at the minimum height.
  EXPECT_DOUBLE_EQ(TableGrid::tileSizeFor(223, 1.08, 116).height(), 116);
  EXPECT_EQ(ProductGrid::columnsFor(500, false), 3);
  EXPECT_EQ(ProductGrid::columnsFor(300, true), 2);
  EXPECT_EQ(ProductGrid::columnsFor(400, true), 3);
  // A very wide and a very narrow grid show the bounds: no more than 8 columns and no fewer than
  // 2.
  EXPECT_EQ(ProductGrid::columnsFor(5000, false), 8);
  EXPECT_EQ(ProductGrid::columnsFor(100, false), 2);
}

// Common ground for the screen tests: floor() hands out the screen once it has tiles, and
// waitForStillTiles() waits for the layout to come to rest. The manager and long name variants
// build on it.
class FloorScreenTest : public FloorScreensFixture {
 protected:
  // Waits for the first tiles, so callers can use them right away. It returns a value and so can
  // only EXPECT: if no floor is on top, the failure is recorded and the null pointer still goes
  // back to the caller.
  FloorScreen *floor() {
    auto *screen = top<FloorScreen>();
    EXPECT_TRUE(screen);
    EXPECT_TRUE(waitUntil([&] { return screen && !screen->tiles().isEmpty(); }));
    return screen;
  }
  // The grid places its tiles over a few turns of the event loop (more of them on a slow
  // build): the look is taken once every place holds still.
  static void waitForStillTiles(QWidget *floor) {
    // The grids are measured along with the tiles, because a tile's geometry is relative to its
    // parent and would not show that a whole grid had moved.
    const auto places = [floor] {
      QList<QRect> out;
      for (const QWidget *w : floor->findChildren<TableGrid *>()) out << w->geometry();
      for (const QWidget *w : floor->findChildren<FloorTableTile *>()) out << w->geometry();
      return out;
    };
    // Two looks 100 ms apart have to agree. A floor without any tiles agrees at once, so callers
    // first wait until the tiles exist.
    QList<QRect> last = places();
    ASSERT_TRUE(waitUntil([&] {
      QTest::qWait(100);
      const QList<QRect> now = places();
      const bool still = now == last;
      last = now;
      return still;
    }));
  }
};

TEST_F(FloorScreenTest, WaiterSeesTheBranchByAreaWithoutManagerControls) {
  FloorScreen *screen = floor();
  EXPECT_EQ(screen->areaNames(), (QStringList{"Salon", "Window", "Bar"}));
  ASSERT_TRUE(screen->areaBar());
  EXPECT_EQ(screen->areaBar()->objectName(), QStringLiteral("floor-area-bar"));
  for (const QString &area : screen->areaNames()) EXPECT_TRUE(screen->areaBar()->bar()->chip(area));
  EXPECT_EQ(screen->tiles().size(), 9);
  for (FloorTableTile *tile : screen->tiles()) {
    EXPECT_EQ(tile->fields().status, TableState::free);
    EXPECT_EQ(tile->primaryLine(), tr(TextKey(u"floor.filter_free")));
  }
  EXPECT_EQ(screen->tileFor(QStringLiteral("t-h1"))->secondaryLine(),
            tr(TextKey(u"floor.take_order")) + QStringLiteral(" · ") +
                tr(TextKey(u"floor.seats"), {{"n", "4"}}));
  // The waiter may not add tables, sees one branch and no report figures.
  EXPECT_FALSE(screen->addTableButton());
  EXPECT_FALSE(screen->branchPicker());
  // isVisibleTo asks whether the strip itself is hidden within the screen, whatever the state of
  // the window around it.
  EXPECT_FALSE(screen->summaryStrip()->isVisibleTo(screen));
  // The figures are not merely hidden: for this account they are not even asked for.
  EXPECT_EQ(requests("GET", QStringLiteral("/reports/daily")), 0);

  // "Busy" with no open bill leaves the page without tiles and without an empty state.
  screen->setFilter(QStringLiteral("busy"));
  EXPECT_TRUE(screen->tiles().isEmpty());
  EXPECT_FALSE(screen->bodyState());
}

// The tiles mirror as soon as the window turns right to left, without waiting for a resize.
TEST_F(FloorScreenTest, TilesMirrorWhenTheDirectionChangesWhileShown) {
  FloorScreen *screen = floor();
  FloorTableTile *first = screen->tileFor(QStringLiteral("t-h1"));
  FloorTableTile *second = screen->tileFor(QStringLiteral("t-h2"));
  ASSERT_TRUE(first && second);
  // Both tiles are taken to stand in one row, so comparing x shows which side the row starts from.
  EXPECT_LT(first->x(), second->x());
  window->setLayoutDirection(Qt::RightToLeft);
  QCoreApplication::processEvents();
  EXPECT_GT(first->x(), second->x());
  window->setLayoutDirection(Qt::LeftToRight);
  QCoreApplication::processEvents();
  EXPECT_LT(first->x(), second->x());
}

// Tab reads the floor as it is laid out: the filter, the area chips, then the tiles row by
// row from the reading start, also after the window is mirrored.
TEST_F(FloorScreenTest, TabFollowsTheReadingOrder) {
  FloorScreen *screen = floor();
  for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    window->setLayoutDirection(direction);
    QTest::qWait(30);
    QWidget *first = screen->tileFor(QStringLiteral("t-h1"));
    ASSERT_TRUE(first);
    const QList<QWidget *> cycle = tab_walk::walk(screen, first, 200);
    int tiles = 0;
    // The cast gives null for anything that is not a tile, and null is not in the list, so only
    // tiles add one to the count.
    for (QWidget *w : cycle) tiles += screen->tiles().contains(qobject_cast<FloorTableTile *>(w));
    EXPECT_EQ(tiles, screen->tiles().size()) << int(direction);
    // An empty text means the order held; otherwise the text itself appears in the failure
    // message.
    EXPECT_EQ(tab_walk::readingBreak(screen, cycle).toStdString(), "") << int(direction);
  }
  // Puts the direction back, as the loop ends with the window mirrored.
  window->setLayoutDirection(Qt::LeftToRight);
}

TEST_F(FloorScreenTest, TileOpensTheOrderOrTheBillByTheFlag) {
  // The order is placed straight through the API, past the screen, so that t-h2 has an open bill
  // while t-h1 stays free.
  testing_support::runTask(api->post(
      QStringLiteral("/tables/t-h2/orders"),
      Json{{"idempotency_key", "k-open"},
           {"items", Json::array({{{"product_id", "p-tea"}, {"quantity", 1}, {"note", ""}}})}}));
  FloorScreen *screen = floor();
  // The screen may have loaded before it knew of that order, so the list is fetched again
  // explicitly.
  testing_support::runTask(
      scope.read<TablesFamily>().tables(QStringLiteral("b-hall"))->refreshTables());
  ASSERT_TRUE(waitUntil([&] {
    // The tile is looked up on every try, as a reload may replace the tile objects.
    FloorTableTile *tile = screen->tileFor(QStringLiteral("t-h2"));
    return tile && tile->fields().status == TableState::occupied;
  }));
  click(screen->tileFor(QStringLiteral("t-h1")));
  EXPECT_EQ(router->topRoute(), AppRoute::OrderRoute);
  router->pop();
  EXPECT_EQ(router->topRoute(), AppRoute::HomeShellRoute);

  click(screen->tileFor(QStringLiteral("t-h2")));
  EXPECT_EQ(router->topRoute(), AppRoute::BillRoute);
  router->pop();
  // With the flag off, the same occupied table leads to its order instead of its bill. The checks
  // below make sure that table and branch were handed over.
  setFlag("floor.open_bill", false);
  click(screen->tileFor(QStringLiteral("t-h2")));
  EXPECT_EQ(router->topRoute(), AppRoute::OrderRoute);
  auto *order = top<OrderScreen>();
  ASSERT_TRUE(order);
  EXPECT_EQ(order->tableId(), QStringLiteral("t-h2"));
  EXPECT_EQ(order->branchId(), QStringLiteral("b-hall"));
}

class ManagerFloorTest : public FloorScreenTest {
 protected:
  // Signs in as the manager, whose account brings the branch picker, today's figures and the
  // button for adding tables.
  std::pair<const char *, const char *> account() const override {
    return {"manager@demo.example", "manager-demo-pass"};
  }
};

TEST_F(ManagerFloorTest, ManagerSwitchesBranchAndSeesTodaysFigures) {
  FloorScreen *screen = floor();
  ASSERT_TRUE(screen->branchPicker());
  // The strip appears only once its figures are in, hence the wait.
  EXPECT_TRUE(waitUntil([&] { return screen->summaryStrip()->isVisibleTo(screen); }));
  EXPECT_EQ(screen->summaryStrip()->objectName(), QStringLiteral("floor-stats"));
  EXPECT_EQ(screen->summaryStrip()->rows(), 1);

  // The answer has to be set before the click that opens the picker. Index 1 is the second branch,
  // the terrace.
  OverlayLayer::of(window.get()).answerNextPick(1);
  click(screen->branchPicker());
  ASSERT_TRUE(waitUntil([&] {
    // Looked up afresh, since the switch may put another screen in place of the one held in
    // screen. The tiles are part of the condition because the new branch still has to load.
    auto *now = top<FloorScreen>();
    return now && now->branchId() == QStringLiteral("b-terrace") && !now->tiles().isEmpty();
  }));
  EXPECT_TRUE(toastShown(tr(TextKey(u"floor.branch_changed"))));
  for (FloorTableTile *tile : top<FloorScreen>()->tiles())
    EXPECT_TRUE(tile->fields().name.startsWith(QStringLiteral("Garden")))
        << tile->fields().name.toStdString();

  // At a width of 420 the figures no longer fit in one row and take two.
  resizeWindow(420);
  EXPECT_EQ(top<FloorScreen>()->summaryStrip()->rows(), 2);
}

TEST_F(ManagerFloorTest, TheFloorWithTodaysFiguresPassesTheScreenCheck) {
  // The check calls the builder for the screen it examines and then runs prepare on it. Preparing
  // waits for content and for a still layout, so that nothing is judged while tiles are moving.
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new FloorScreen(scope); },
      {.translations = &scope.read<Translations>(),
       .prepare = [](QWidget *screen, const screen_check::ScreenLook &) {
         auto *floor = static_cast<FloorScreen *>(screen);
         ASSERT_TRUE(waitUntil([&] {
           // No strip while the body is still loading.
           return floor->summaryStrip() && floor->summaryStrip()->isVisibleTo(floor) &&
                  !floor->tiles().isEmpty();
         }));
         waitForStillTiles(floor);
       }});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(ManagerFloorTest, UnreadableAnswersShowTheErrorAndItsRetryLoadsTheTables) {
  const QString terraceTables = QStringLiteral("/branches/b-terrace/tables");
  const QByteArray bodies[] = {
      "<html><body>502 Bad Gateway</body></html>",
      QByteArray(300, '[') + QByteArray(300, ']'),  // past the nesting limit
      R"([{"id":"t-g1","name":"Garden 1"}])",       // a list where an object is due
  };
  EmptyState *state = nullptr;
  // Also leaves the panel it found in state, which the steps below click and read. The body can be
  // the panel itself or a widget that holds it, so both are tried. A panel without a button does
  // not count, as there would be nothing to retry with.
  const auto errorShown = [&] {
    auto *now = top<FloorScreen>();
    state = now ? qobject_cast<EmptyState *>(now->bodyState()) : nullptr;
    if (!state)
      state = now && now->bodyState() ? now->bodyState()->findChild<EmptyState *>() : nullptr;
    return state != nullptr && state->actionButton() != nullptr;
  };
  FloorScreen *screen = floor();
  for (const QByteArray &body : bodies) {
    SCOPED_TRACE(body.left(40).toStdString());
    faults().answerRawNext("GET", terraceTables, body);
    const qsizetype before = log().count("GET", terraceTables);
    // No request for the terrace yet means the first round, which gets there through the branch
    // picker. Later rounds start from the error of the previous one and press its button.
    if (before == 0) {
      OverlayLayer::of(window.get()).answerNextPick(1);
      click(screen->branchPicker());
    } else {
      // Called for its effect as well: it renews state, which may point to a panel that has been
      // replaced since.
      ASSERT_TRUE(errorShown());
      click(state->actionButton());
    }
    // The answer is in once the request is logged; the error shows when it is read.
    ASSERT_TRUE(waitUntil([&] { return log().count("GET", terraceTables) > before; }));
    // The previous error may still be on screen just after the request is logged. The pause lets
    // the new answer be read, so the checks below do not pass on the old panel.
    QTest::qWait(150);
    ASSERT_TRUE(waitUntil(errorShown));
    EXPECT_EQ(state->title(), tr(TextKey(u"errors.generic")));
    EXPECT_TRUE(top<FloorScreen>()->tiles().isEmpty());
    EXPECT_EQ(state->actionButton()->label(), tr(TextKey(u"common.retry")));
  }
  // No altered answer is waiting any more, so this retry gets the real tables.
  click(state->actionButton());
  ASSERT_TRUE(waitUntil([&] { return !top<FloorScreen>()->tiles().isEmpty(); }));
  EXPECT_FALSE(top<FloorScreen>()->bodyState());
}

TEST_F(ManagerFloorTest, AddTableSavesTheTrimmedTextsAndARefusalKeepsTheSheetOpen) {
  FloorScreen *screen = floor();
  ASSERT_TRUE(screen->addTableButton());
  click(screen->addTableButton());
  // The overlay owns the sheet and may delete it on closing. The guarded pointer then turns null,
  // which the wait after the second save accepts as closed.
  QPointer<ModalSurface> sheet = OverlayLayer::of(window.get()).topSurface();
  ASSERT_TRUE(sheet);
  auto *dialog = qobject_cast<AddTableDialog *>(sheet->content());
  ASSERT_TRUE(dialog);

  // A name the branch already has: the server refuses and the typed texts stay.
  dialog->nameField()->setText(QStringLiteral("Salon 1"));
  click(dialog->saveButton());
  // The answer has come once saving is over. Looking earlier would find the sheet open merely
  // because the request was still on its way.
  ASSERT_TRUE(waitUntil([&] { return !dialog->isSaving(); }));
  EXPECT_FALSE(sheet->isFinished());
  EXPECT_FALSE(shownToasts.isEmpty());
  EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Salon 1"));

  // Drops the refused POST, so the count below covers only the second attempt.
  log().clear();
  dialog->nameField()->setText(QStringLiteral("  Patio 1 "));
  dialog->areaField()->setText(QStringLiteral("   "));
  click(dialog->saveButton());
  ASSERT_TRUE(waitUntil([&] { return sheet.isNull() || sheet->isFinished(); }));
  const auto posted = log().matching("POST", QStringLiteral("/branches/b-hall/tables"));
  ASSERT_EQ(posted.size(), 1u);
  // "  Patio 1 " is sent as "Patio 1". The area of three spaces trims to nothing and is left out
  // of the body instead of being sent empty.
  EXPECT_EQ(posted.front().body, (Json{{"name", "Patio 1"}}));
  EXPECT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"floor.table_created"))); }));
  // A table without an area goes under the default heading, which shows up once the list has
  // loaded again.
  EXPECT_TRUE(
      waitUntil([&] { return screen->areaNames().contains(tr(TextKey(u"floor.default_area"))); }));
}

class FloorLongNamesTest : public FloorScreenTest {
 protected:
  // Switches the fixture to long names, to put the layout under strain in the screen checks below.
  bool longNames() const override { return true; }
};

TEST_F(FloorLongNamesTest, FloorPassesTheScreenCheck) {
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new FloorScreen(scope); },
      {.translations = &scope.read<Translations>(),
       .prepare = [](QWidget *screen, const screen_check::ScreenLook &) {
         auto *floor = static_cast<FloorScreen *>(screen);
         ASSERT_TRUE(waitUntil([&] { return floor->tileFor(QStringLiteral("t-h1")); }));
         waitForStillTiles(floor);
       }});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(FloorLongNamesTest, FloorUnderTheOfflineStripPassesTheScreenCheck) {
  // Refers to the floor inside the shell that was built last. It is guarded because the shell owns
  // the floor and takes it along when it is destroyed.
  QPointer<FloorScreen> floor;
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) {
        // Only the floor tab gets its real screen; the others are bare widgets, so what the check
        // finds comes from the shell and the floor. The return type is spelled out because the
        // branches return different pointer types.
        return new HomeShellPage(scope, [&](AppRoute tab) -> QWidget * {
          if (tab != AppRoute::FloorRoute) return new QWidget;
          floor = new FloorScreen(scope);
          return floor;
        });
      },
      {.translations = &scope.read<Translations>(),
       .prepare = [&](QWidget *screen, const screen_check::ScreenLook &look) {
         auto *shell = static_cast<HomeShellPage *>(screen);
         ASSERT_TRUE(waitUntil([&] { return floor && floor->tileFor(QStringLiteral("t-h1")); }));
         waitForStillTiles(floor);
         // The window went narrow and back (the tiles change shape on the way).
         QWidget *window = shell->window();
         const QSize size = window->size();
         // Picks a width that differs from the current look: 480 goes to 1280, every other width
         // goes to 480. The tiles are therefore laid out anew both on the way there and on the way
         // back.
         window->resize(look.width == 480 ? 1280 : 480, size.height());
         // The shell is sized by hand along with the window, so that it follows without depending
         // on a layout around it.
         shell->resize(window->size());
         waitForStillTiles(floor);
         window->resize(size);
         shell->resize(size);
         waitForStillTiles(floor);
         // The channel drops with the floor on screen: the strip slides open above it.
         emit realtime().statusChanged(RealtimeStatus::offline);
         // The strip opens gradually, so its height is compared with the full height. After that
         // the tiles get another wait, because the strip takes room from the floor below it.
         ASSERT_TRUE(waitUntil([&] {
           return shell->offlineBanner()->height() == shell->offlineBanner()->openHeight();
         }));
         waitForStillTiles(floor);
       }});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
