/*
 * Checks the tables page from its tiles to its sheets: grouping by area, dragging into a new
 * order, partial rebuilds after a refresh, the table editor, and the sheet with a table's QR code.
 * Most tests start from openTerraceOfThree(), which shows a branch with exactly three tables and
 * clears the request log, then act through mouse events or taps and compare the ids shown with the
 * ids sent. A new order is held by the page as pending until the server has answered, so several
 * tests delay or refuse that request to look at the state in between. The last fixture runs the
 * page, reorder mode and both sheets through the shared screen check.
 */
#include "features/tables_admin/tables_admin_screen.h"
#include "core/api/api_base_url.h"
#include "core/i18n/translations.h"
#include "core/storage/file_saver.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_icon_button.h"
#include "design/glass_text_field.h"
#include "design/kit_context.h"
#include "design/kit_label.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/page_scaffold.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/branches/venue_repository.h"
#include "features/floor/tables_family.h"
#include "features/tables_admin/guest_menu_link.h"
#include "features/tables_admin/qr_file_name.h"
#include "features/tables_admin/table_admin_tile.h"
#include "features/tables_admin/table_editor_sheet.h"
#include "features/tables_admin/table_groups.h"
#include "features/tables_admin/table_qr_sheet.h"
#include "features/tables_admin/table_reorder_list.h"
#include "models/json.h"
#include "printers.h"
#include "run_task.h"
#include "screen_check.h"
#include "venue_screen_fixture.h"

#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using testing_support::runTask;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

// Orders are compared by id alone, so a table whose other data changed in a refresh still counts
// as the same entry.
QStringList tableIds(const QList<TableInfo> &tables) {
  QStringList ids;
  for (const TableInfo &table : tables) ids << table.id();
  return ids;
}

// Delivers the event straight to the widget, so a drag handle keeps receiving moves and the
// release even at points far outside it, as it would while holding the mouse. A release reports no
// button as held any more.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint local) {
  const QPointF global = widget->mapToGlobal(QPointF(local));
  const Qt::MouseButtons buttons =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(local), global, Qt::LeftButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

// Adds to the venue fixture a selected branch that is ready before each test starts, and ways to
// reach the page's two sheets.
class TablesAdminScreenTest : public venue_testing::VenueScreenFixture {
 protected:
  void SetUp() override {
    VenueScreenFixture::SetUp();
    // A fatal failure in the base SetUp() returns only from that function, so it has to be checked
    // here before the scope is used.
    if (HasFatalFailure()) return;
    selected = &scope.read<SelectedBranchNotifier>();
    // The selection arrives asynchronously. Without this wait a test could call select() or build
    // the page before any branch is known.
    ASSERT_TRUE(waitUntil([&] { return selected->value().has_value(); }));
  }
  // The terrace with three tables, shown.
  TablesAdminScreen *openTerraceOfThree() {
    VenueRepository &venue = scope.read<VenueRepository>();
    // Removing one table brings the terrace down to three, the number the drag tests and the wait
    // below count on.
    EXPECT_TRUE(runTask(venue.deleteTable(QStringLiteral("t-g4"))).isSuccess());
    selected->select(QStringLiteral("b-terrace"));
    auto *screen = new TablesAdminScreen(scope);
    show(screen);
    EXPECT_TRUE(waitUntil([&] { return screen->tiles().size() == 3; }));
    // Drops the requests made during the setup, so later counts and lookups in the log see only
    // what the test itself causes.
    log().clear();
    return screen;
  }
  // Null when no editor is open, which is how a test can tell that a save has closed the sheet.
  TableEditorSheet *editor() {
    return inSheet<TableEditorSheet>(QStringLiteral("tableEditorSheet"));
  }
  TableQrSheet *qrSheet() { return inSheet<TableQrSheet>(QStringLiteral("tableQrSheet")); }

  SelectedBranchNotifier *selected = nullptr;
};

TEST_F(TablesAdminScreenTest, TablesShowByAreaWithTheirState) {
  auto *screen = new TablesAdminScreen(scope);
  show(screen);
  ASSERT_TRUE(waitUntil([&] { return !screen->tiles().isEmpty(); }));
  const QList<TableInfo> tables = screen->shownTables();
  // Tiles follow the groups: every table once, the tables of an area together.
  QStringList shownAreas;
  // An area is noted only when it differs from the tile before. Tiles in the order Hall, Bar, Hall
  // would note three areas while the set holds two, so the size check below fails if an area is
  // split.
  for (TableAdminTile *tile : screen->tiles()) {
    const QString area = tile->table().area().trimmed();
    if (shownAreas.isEmpty() || shownAreas.back() != area) shownAreas << area;
    EXPECT_NE(tile->qrButton(), nullptr);
  }
  EXPECT_EQ(shownAreas.size(), QSet<QString>(shownAreas.begin(), shownAreas.end()).size());
  EXPECT_EQ(screen->tiles().size(), tables.size());
  EXPECT_EQ(screen->tiles()[0]->stateText(), text(u"tables_admin.free"));

  ASSERT_NE(screen->reorderAction(), nullptr);
  tap(screen->reorderAction());
  EXPECT_TRUE(screen->isReorderMode());
  // Adding is not offered while reordering; the action that started the mode stays and also ends
  // it.
  EXPECT_EQ(screen->addAction(), nullptr);
  ASSERT_NE(screen->reorderList(), nullptr);
  EXPECT_EQ(screen->reorderList()->shownIds(), tableIds(tables));
}

// The row's last button keeps its gap from the panel's edge on the reading-end side, so in
// Arabic it does not touch the panel at the left.
TEST_F(TablesAdminScreenTest, TheLastButtonKeepsItsGapAtTheReadingEnd) {
  const TableInfo table = TableInfo::fromJson(
      Json::parse(R"({"id": "t-1", "branch_id": "b-1", "name": "Salon 1", "active": true})"));
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    // A fresh host for each direction, shown and given its events, because the button's geometry
    // is only settled after the layout has run.
    QWidget host;
    host.setLayoutDirection(direction);
    auto *tile = new TableAdminTile(
        table, scope.read<Translations>(), [] {}, [] {}, [] {}, &host);
    tile->resize(420, tile->sizeHint().height());
    host.show();
    QCoreApplication::processEvents();
    const QRect button = tile->deleteButton()->geometry();
    // right() is the last column inside the rectangle, hence the 1. In a tile 420 wide the last
    // column is 419, so a button ending at 411 leaves the gap of 8. From right to left the
    // button's left edge is the gap itself.
    const int gap =
        direction == Qt::RightToLeft ? button.left() : tile->width() - 1 - button.right();
    EXPECT_EQ(gap, 8) << (direction == Qt::RightToLeft ? "rtl" : "ltr");
  }
}

// Free reads in the status green and busy in the brand's colour, whatever the brand; the QR
// and delete icons wear the secondary colour.
TEST_F(TablesAdminScreenTest, TheStateTakesItsColourAndTheButtonsWearTheSecondaryColour) {
  // The two tables differ in id and in the session: a table is busy because it has one, not
  // because of a flag.
  const auto table = [](bool busy) {
    Json json{{"id", busy ? "t-busy" : "t-free"},
              {"branch_id", "b-hall"},
              {"name", "Salon"},
              {"is_active", true}};
    if (busy)
      json["session"] = {
          {"id", "s1"}, {"total", 100}, {"item_count", 1}, {"opened_at", "2024-05-01T10:00:00Z"}};
    return TableInfo::fromJson(json);
  };
  // The colour a tile paints at the centre of its status dot.
  const auto dotColour = [](TableAdminTile *tile) {
    // The dot's centre lies 4 logical pixels from the side where reading starts. The grabbed image
    // is in device pixels, so at a ratio of 2 that is column 8, counted from the other end when
    // mirrored.
    auto *status = tile->findChild<TableStatusLabel *>();
    const QImage image = status->grab().toImage();
    const int dot = 4 * int(image.devicePixelRatio());
    return QColor(
        image.pixel(status->isRightToLeft() ? image.width() - 1 - dot : dot, image.height() / 2));
  };
  // With a second seed, a busy dot painted in a fixed colour would fail, and so would a free dot
  // that followed the brand.
  for (const QRgb seed : {tokens::colour::defaultSeed, QRgb(0xFF2E7D6B)}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      SCOPED_TRACE(testing::Message() << std::hex << seed << (int)brightness);
      QWidget host;
      KitContext kit(&host);
      kit.setTheme(buildAppTheme(brightness, QColor::fromRgba(seed)));
      auto *layout = new QVBoxLayout(&host);
      const Translations &texts = scope.read<Translations>();
      auto *free = new TableAdminTile(
          table(false), texts, [] {}, [] {}, [] {});
      auto *busy = new TableAdminTile(
          table(true), texts, [] {}, [] {}, [] {});
      layout->addWidget(free);
      layout->addWidget(busy);
      host.resize(600, 200);
      host.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
      ASSERT_EQ(busy->stateText(), text(u"tables_admin.busy"));
      const GlassPalette &palette = kit.palette();
      // Allows each channel to be off by 3, so small rounding differences in painting do not count
      // as another colour.
      const auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
               std::abs(a.blue() - b.blue()) <= 3;
      };
      const QColor freeDot = dotColour(free);
      const QColor busyDot = dotColour(busy);
      EXPECT_TRUE(near(freeDot, palette.readable(QColor::fromRgba(tokens::colour::success))))
          << freeDot.name().toStdString();
      EXPECT_TRUE(near(busyDot, palette.readable(palette.seed))) << busyDot.name().toStdString();

      // The icon's darkest pixel is the secondary colour over the button, not the text colour.
      for (GlassIconButton *button : {busy->qrButton(), busy->deleteButton()}) {
        const QImage image = button->grab().toImage();
        // Taken a fifth of the way in at mid height, beside the icon's box, this is the button's
        // own surface, which the icon is blended over.
        const QColor fill(image.pixel(image.width() / 5, image.height() / 2));
        QColor icon = fill;
        // Within the icon's box only: the window shows around the round button.
        const double dpr = image.devicePixelRatio();
        const QRect box(QPoint(int(13 * dpr), int(13 * dpr)), QSize(int(22 * dpr), int(22 * dpr)));
        for (int y = box.top(); y <= box.bottom(); ++y)
          for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c(image.pixel(x, y));
            // Contrast runs opposite ways in the two themes: the icon is the darkest part of a
            // light button and the lightest part of a dark one. The search starts from the fill,
            // so an icon that was not painted leaves the fill colour.
            const bool further = brightness == Brightness::light ? c.lightness() < icon.lightness()
                                                                 : c.lightness() > icon.lightness();
            if (further) icon = c;
          }
        const QColor ink = palette.textSecondary;
        const double a = ink.alphaF();
        // The secondary colour is blended by its alpha over the fill: a red of 0 at alpha 0.6 over
        // a fill of 250 gives 100. Only the red channel is compared.
        const int expected = int(std::lround(ink.red() * a + fill.red() * (1 - a)));
        EXPECT_NEAR(icon.red(), expected, 10) << button->objectName().toStdString();
      }
    }
  }
}

TEST_F(TablesAdminScreenTest, DraggingTheFirstToTheEndShowsTheNewOrderUntilTheRefresh) {
  TablesAdminScreen *screen = openTerraceOfThree();
  const QStringList before = tableIds(screen->shownTables());
  // Moving the first of three to the end shifts the other two up: a, b, c becomes b, c, a.
  const QStringList after{before[1], before[2], before[0]};
  screen->setReorderMode(true);
  // The deletion's live event reloads the list once; the drag starts on the list after it.
  ASSERT_TRUE(waitUntil([&] { return !screen->tables()->refreshPending(); }));
  QTest::qWait(50);
  // Guarded, because the page may replace its list while the test still holds on to this one.
  QPointer<TableReorderList> list = screen->reorderList();
  ASSERT_NE(list, nullptr);
  // Handles without a height have not been laid out yet, and the drop point computed from them
  // would be wrong.
  ASSERT_TRUE(
      waitUntil([&] { return list->handles().size() == 3 && list->handles()[2]->height() > 0; }));

  // Holds the answer back so that the pending order can be seen before the server confirms it.
  faults().delay("PUT", QStringLiteral("/branches/b-terrace/tables/order"), 300ms, 1);
  QWidget *first = list->handles()[0];
  QWidget *last = list->handles()[2];
  sendMouse(first, QEvent::MouseButtonPress, first->rect().center());
  // A point 20 pixels below the last handle, expressed in the coordinates of the first, since that
  // is the widget that receives the whole drag.
  const QPoint below =
      first->mapFromGlobal(last->mapToGlobal(last->rect().bottomLeft()) + QPoint(0, 20));
  sendMouse(first, QEvent::MouseMove, below);
  sendMouse(first, QEvent::MouseButtonRelease, below);
  EXPECT_EQ(list->shownIds(), after);

  // The drop shows at once: the page keeps the new order as pending and displays it in place of
  // the loaded one while the request runs.
  ASSERT_TRUE(screen->pendingTables().has_value());
  EXPECT_EQ(tableIds(screen->shownTables()), after);
  ASSERT_NE(screen->reorderList(), nullptr);
  EXPECT_EQ(screen->reorderList()->shownIds(), after);
  ASSERT_TRUE(waitUntil([&] { return !screen->pendingTables(); }));
  const auto puts = log().matching("PUT", QStringLiteral("/branches/b-terrace/tables/order"));
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].body["ids"],
            Json({after[0].toStdString(), after[1].toStdString(), after[2].toStdString()}));
  // With the pending order gone this is the loaded list, so the new order now comes from the
  // refresh.
  EXPECT_EQ(tableIds(screen->shownTables()), after);
}

// The order sent is worked out from the list as it was when the drag began, even if a refresh
// changes the tables before the drop.
TEST_F(TablesAdminScreenTest, ADropCountsInTheListDraggedAndReorderModeKeepsItsWayOut) {
  TablesAdminScreen *screen = openTerraceOfThree();
  screen->setReorderMode(true);
  ASSERT_TRUE(waitUntil([&] { return !screen->tables()->refreshPending(); }));
  QTest::qWait(50);
  QPointer<TableReorderList> list = screen->reorderList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(
      waitUntil([&] { return list->handles().size() == 3 && list->handles()[2]->height() > 0; }));
  const QStringList dragged = list->shownIds();

  // The first table goes while it is being dragged; the drop still moves the one held.
  QWidget *first = list->handles()[0];
  QWidget *last = list->handles()[2];
  sendMouse(first, QEvent::MouseButtonPress, first->rect().center());
  const QPoint below =
      first->mapFromGlobal(last->mapToGlobal(last->rect().bottomLeft()) + QPoint(0, 20));
  sendMouse(first, QEvent::MouseMove, below);
  // The table deleted is the second one, not the one being held, and the refresh runs while the
  // mouse button is still down.
  ASSERT_TRUE(runTask(scope.read<VenueRepository>().deleteTable(dragged[1])).isSuccess());
  runTask(screen->tables()->refreshTables());
  log().clear();
  sendMouse(first, QEvent::MouseButtonRelease, below);
  ASSERT_TRUE(waitUntil([&] {
    return !log().matching("PUT", QStringLiteral("/branches/b-terrace/tables/order")).empty();
  }));
  const auto puts = log().matching("PUT", QStringLiteral("/branches/b-terrace/tables/order"));
  // The deleted id is still in the body: the drop moves position 0 to the end of the three ids
  // seen at the start, giving 1, 2, 0. The pending order must clear afterwards all the same.
  EXPECT_EQ(puts[0].body["ids"],
            Json({dragged[1].toStdString(), dragged[2].toStdString(), dragged[0].toStdString()}));
  ASSERT_TRUE(waitUntil([&] { return !screen->pendingTables(); }));

  // Down to one table, and then none: the done action still leaves reorder mode.
  for (const QString &id : tableIds(screen->shownTables()))
    ASSERT_TRUE(runTask(scope.read<VenueRepository>().deleteTable(id)).isSuccess());
  runTask(screen->tables()->refreshTables());
  ASSERT_TRUE(waitUntil([&] { return screen->shownTables().isEmpty(); }));
  // An empty list does not end reorder mode by itself, so the action has to remain or there would
  // be no way back.
  ASSERT_TRUE(screen->isReorderMode());
  ASSERT_NE(screen->reorderAction(), nullptr);
  tap(screen->reorderAction());
  EXPECT_TRUE(waitUntil([&] { return !screen->isReorderMode(); }));
}

TEST_F(TablesAdminScreenTest, AChangedTableRebuildsOnlyItsTileAndTheFocusStaysOnIt) {
  TablesAdminScreen *screen = openTerraceOfThree();
  // Looks the tile up by table id each time, because a refresh may put a new tile in place of a
  // changed one.
  const auto tileOf = [screen](const QString &id) -> TableAdminTile * {
    for (TableAdminTile *tile : screen->tiles())
      if (tile->table().id() == id) return tile;
    return nullptr;
  };
  const QPointer<PageScaffold> page = screen->scaffold();
  // Guarded pointers to the page frame and to an untouched tile. Comparing them after the refresh
  // shows whether the same objects survived, which equal contents would not prove.
  const QPointer<TableAdminTile> kept = tileOf(QStringLiteral("t-g2"));
  ASSERT_NE(kept, nullptr);
  TableAdminTile *changed = tileOf(QStringLiteral("t-g1"));
  ASSERT_NE(changed, nullptr);
  // Focus sits in the tile that is about to change, the harder case: it has to pass to the same
  // button of the tile that shows the new name.
  changed->deleteButton()->setFocus();
  ASSERT_TRUE(runTask(scope.read<VenueRepository>().updateTable(QStringLiteral("t-g1"),
                                                                QStringLiteral("Garden 1b"),
                                                                changed->table().area(), 4, true))
                  .isSuccess());
  runTask(screen->tables()->refreshTables());
  ASSERT_TRUE(waitUntil([&] {
    TableAdminTile *renamed = tileOf(QStringLiteral("t-g1"));
    return renamed && renamed->table().name() == QStringLiteral("Garden 1b");
  }));
  EXPECT_EQ(screen->scaffold(), page.data()) << "the page was built again";
  EXPECT_EQ(tileOf(QStringLiteral("t-g2")), kept.data()) << "an unchanged tile was built again";
  // Asks the window for its focus widget, which works even if the window is not the active one.
  EXPECT_EQ(screen->window()->focusWidget(), tileOf(QStringLiteral("t-g1"))->deleteButton());
}

TEST_F(TablesAdminScreenTest, ARefusedOrderReturnsToTheServerOrderWithItsText) {
  TablesAdminScreen *screen = openTerraceOfThree();
  const QStringList before = tableIds(screen->shownTables());
  faults().failNext("PUT", QStringLiteral("/branches/b-terrace/tables/order"), 422,
                    QStringLiteral("invalid_order"));
  // Calls the drop's own task directly with positions 0 and 2, without a mouse. runTask() runs it
  // to its end, so the pending order can be checked right away.
  runTask(TablesAdminScreen::reorderTablesFromDrag(screen, QStringLiteral("b-terrace"),
                                                   screen->shownTables(), 0, 2));
  EXPECT_FALSE(screen->pendingTables().has_value());
  EXPECT_EQ(tableIds(screen->shownTables()), before);
  EXPECT_TRUE(
      waitUntil([&] { return toastShown() == text(u"tables_admin.errors.invalid_order"); }));
}

// Capacity is optional, and when given must be a whole number from 1 to 100. Both ends and their
// neighbours 0 and 101 are tried.
TEST_F(TablesAdminScreenTest, EditorRulesChipsAndTheBodyWithoutCapacity) {
  TablesAdminScreen *screen = openTerraceOfThree();
  tap(screen->addAction());
  ASSERT_NE(editor(), nullptr);
  TableEditorSheet *sheet = editor();
  type(sheet->nameField(), QStringLiteral("Garden 9"));
  for (const char *bad : {"0", "101", "-5", "12.5"}) {
    type(sheet->capacityField(), QString::fromLatin1(bad));
    EXPECT_TRUE(sheet->capacityRule()->isVisible()) << bad;
    EXPECT_FALSE(sheet->saveButton()->isTapEnabled()) << bad;
  }
  for (const char *good : {"1", "100", ""}) {
    type(sheet->capacityField(), QString::fromLatin1(good));
    EXPECT_FALSE(sheet->capacityRule()->isVisible()) << good;
    EXPECT_TRUE(sheet->saveButton()->isTapEnabled()) << good;
  }
  // The terrace's one area is offered until it is in the field; other letter case keeps it.
  ASSERT_EQ(sheet->offeredAreas().size(), 1);
  const QString area = sheet->offeredAreas()[0];
  type(sheet->areaField(), area.toLower());
  EXPECT_EQ(sheet->offeredAreas(), QStringList{area});
  // value(0) gives a null pointer for an empty list instead of going out of range.
  tap(sheet->chips().value(0));
  EXPECT_EQ(sheet->areaField()->text(), area);
  EXPECT_TRUE(waitUntil([&] { return sheet->chips().isEmpty(); }));

  tap(sheet->activeSwitch());
  tap(sheet->saveButton());
  ASSERT_TRUE(waitUntil([&] { return editor() == nullptr; }));
  // Capacity was left empty, so the body has no such key at all, neither null nor 0. is_active is
  // false because the switch starts on and was tapped once.
  EXPECT_EQ(log().matching("POST", QStringLiteral("/branches/b-terrace/tables")).back().body,
            Json({{"name", "Garden 9"}, {"area", area.toStdString()}, {"is_active", false}}));
  EXPECT_EQ(toastShown(), text(u"tables_admin.created"));
  EXPECT_TRUE(waitUntil([&] { return screen->tiles().size() == 4; }));
}

TEST_F(TablesAdminScreenTest, QrSheetSavesTheCodeAndRotatesTheLink) {
  QTemporaryDir downloads;
  // Replaced before the page is built, so the image lands in a temporary directory that is removed
  // when the test ends.
  scope.override<FileSaver>(std::make_unique<FileSaver>(downloads.path(), downloads.path()));
  TablesAdminScreen *screen = openTerraceOfThree();
  TableAdminTile *tile = screen->tiles()[0];
  const TableInfo table = tile->table();
  tap(tile->qrButton());
  ASSERT_NE(qrSheet(), nullptr);
  TableQrSheet *sheet = qrSheet();
  const std::optional<QString> link = guestMenuLink(
      apiBaseUrl().toString(), QStringLiteral("terrace"), table.qrCode(), QStringLiteral("demo"));
  ASSERT_TRUE(link.has_value());
  EXPECT_EQ(sheet->link(), link);
  EXPECT_EQ(sheet->linkText()->text(), *link);

  tap(sheet->shareButton());
  const QString file = downloads.filePath(qrFileName(table.name()));
  // The file can exist before the sheet has finished, so both conditions are needed before the
  // image and the message are read.
  ASSERT_TRUE(waitUntil([&] { return QFile::exists(file) && !sheet->isBusy(); }));
  EXPECT_EQ(QImage(file).size(), QSize(1024, 1024));
  EXPECT_EQ(toastShown(), text(u"tables_admin.qr_saved", {{QStringLiteral("path"), file}}));

  // The answer is set up before the tap, as the tap is what brings up the question.
  answerNextConfirm(true);
  tap(sheet->rotateButton());
  // Busy from the tap onwards, which blocks a second rotation while the first is still running.
  EXPECT_TRUE(sheet->isBusy());
  EXPECT_FALSE(sheet->rotateButton()->isTapEnabled());
  ASSERT_TRUE(waitUntil([&] { return !sheet->isBusy(); }));
  ASSERT_TRUE(sheet->link().has_value());
  EXPECT_NE(*sheet->link(), *link);
  EXPECT_EQ(toastShown(), text(u"tables_admin.rotated"));

  // The wildcard stands for the table's id, so the failure hits whichever table the first tile
  // holds. A failed rotation must leave the previous link on show.
  faults().failNext("POST", QStringLiteral("/tables/*/qr"), 500, QStringLiteral("server_error"));
  const std::optional<QString> kept = sheet->link();
  answerNextConfirm(true);
  tap(sheet->rotateButton());
  ASSERT_TRUE(waitUntil([&] { return !sheet->isBusy(); }));
  EXPECT_EQ(sheet->link(), kept);
}

}  // namespace

namespace {

// Inherits the wait for a selected branch, so the pages built for each look have tables to load.
class TablesAdminLooksTest : public TablesAdminScreenTest {};

TEST_F(TablesAdminLooksTest, PageAndReorderModePassTheScreenCheck) {
  // Each look gets a new page that loads its own tiles; checking earlier would judge an empty
  // page. Returning the typed page lets the second check switch on reorder mode directly.
  const auto loaded = [](QWidget *page) {
    auto *screen = static_cast<TablesAdminScreen *>(page);
    EXPECT_TRUE(waitUntil([&] { return !screen->tiles().isEmpty(); }));
    return screen;
  };
  const auto build = [&](const screen_check::ScreenLook &) { return new TablesAdminScreen(scope); };
  const QStringList page = screen_check::checkScreen(
      build, {.translations = &scope.read<Translations>(),
              .prepare = [&](QWidget *p, const screen_check::ScreenLook &) { loaded(p); }});
  EXPECT_TRUE(page.isEmpty()) << page.join('\n').toStdString();

  const QStringList reorder = screen_check::checkScreen(
      build, {.translations = &scope.read<Translations>(),
              .prepare = [&](QWidget *p, const screen_check::ScreenLook &) {
                loaded(p)->setReorderMode(true);
              }});
  EXPECT_TRUE(reorder.isEmpty()) << reorder.join('\n').toStdString();
}

// The QR sheet and the editor showing a rule line show all they hold, their actions whole.
TEST_F(TablesAdminLooksTest, QrSheetAndEditorPassTheScreenCheck) {
  const auto build = [&](const screen_check::ScreenLook &) { return new TablesAdminScreen(scope); };
  // Every look with the sheet a tile opens, then `then` done in it.
  const auto withSheet = [&](const std::function<QWidget *(TableAdminTile *)> &opener,
                             const std::function<void(QWidget *)> &then) {
    return screen_check::checkScreen(
        build, {.translations = &scope.read<Translations>(),
                .prepare = [&](QWidget *page, const screen_check::ScreenLook &) {
                  auto *screen = static_cast<TablesAdminScreen *>(page);
                  ASSERT_TRUE(waitUntil([&] { return !screen->tiles().isEmpty(); }));
                  ASSERT_TRUE(screen_check::openSheet(screen, [&] {
                    QTest::mouseClick(opener(screen->tiles()[0]), Qt::LeftButton);
                  }));
                  then(OverlayLayer::of(screen).topSurface()->content());
                  QTest::qWait(50);
                }});
  };
  const QStringList qr =
      withSheet([](TableAdminTile *tile) { return tile->qrButton(); }, [](QWidget *) {});
  EXPECT_TRUE(qr.isEmpty()) << qr.join('\n').toStdString();
  const QStringList editor =
      withSheet([](TableAdminTile *tile) { return tile->editPart(); },
                [](QWidget *content) {
                  // The surface's content may be the editor itself or a widget around it, so both
                  // are tried.
                  auto *sheet = qobject_cast<TableEditorSheet *>(content);
                  if (!sheet) sheet = content->findChild<TableEditorSheet *>();
                  ASSERT_NE(sheet, nullptr);
                  // 0 lies just below the allowed range, so the rule line appears and the sheet is
                  // checked at its fuller height.
                  sheet->capacityField()->input()->setText(QStringLiteral("0"));
                  // Visibility is asked relative to the sheet, so the result does not depend on
                  // whether the sheet's own ancestors are shown.
                  ASSERT_TRUE(sheet->capacityRule()->isVisibleTo(sheet));
                });
  EXPECT_TRUE(editor.isEmpty()) << editor.join('\n').toStdString();
}

}  // namespace
