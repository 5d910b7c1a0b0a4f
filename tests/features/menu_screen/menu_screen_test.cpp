#include "design/chip_row.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_icon_button.h"
#include "design/glass_text_field.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/page_scaffold.h"
#include "design/pill_badge.h"
#include "design/search_field.h"
#include "design/section_bar.h"
#include "design/toggle_switch.h"
#include "dev_server.h"
#include "features/menu/branch_price_dialog.h"
#include "features/menu/branch_price_tag.h"
#include "features/menu/catalog_section_header.h"
#include "features/menu/menu_categories_notifier.h"
#include "menu_screen_fixture.h"
#include "printers.h"
#include "run_task.h"
#include "screen_check.h"
#include "table_service_store.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using features_testing::MenuScreenFixture;
using testing_support::waitUntil;

namespace {

class MenuScreenTest : public MenuScreenFixture {
 protected:
  QString sectionTitle(const QString &categoryId) const {
    auto *header = qobject_cast<CatalogSectionHeader *>(menu->sectionHeader(categoryId));
    return header ? header->titleText() : QString();
  }
  void search(const QString &text) {
    menu->searchField()->input()->clear();
    QTest::keyClicks(menu->searchField()->input(), text);
    waitUntil([&] { return !menu->tiles().isEmpty() || menu->bodyState(); });
  }
  // Drags a reorder row by its handle to just past the middle of another row. The handle
  // moves with its row, so each step is placed from screen coordinates.
  void dragRow(int from, int to) {
    const QList<ReorderRow *> rows = menu->reorderPanel()->rows();
    ASSERT_TRUE(waitUntil([&] { return !rows.back()->geometry().isEmpty(); }));  // laid out
    QWidget *handle = rows[from]->handle();
    const QPoint start = handle->mapToGlobal(handle->rect().center());
    const QPoint end =
        rows[to]->mapToGlobal(rows[to]->rect().center() + QPoint(0, to > from ? 4 : -4));
    QTest::mousePress(handle, Qt::LeftButton, {}, handle->mapFromGlobal(start));
    for (int step = 1; step <= 4; ++step)
      QTest::mouseMove(handle, handle->mapFromGlobal(start + (end - start) * step / 4));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(end));
  }
};

TEST_F(MenuScreenTest, SectionsShowEveryCategoryWithBadgesStationsAndHiddenTitles) {
  setCategoryActive(QStringLiteral("c-desserts"), false);
  makeUnavailable(QStringLiteral("p-latte"), QStringLiteral("b-hall"));
  waitForMenu();
  const QStringList ids = menu->sectionIds();
  EXPECT_EQ(ids.front(), QStringLiteral("c-coffee"));
  EXPECT_TRUE(ids.contains(QStringLiteral("c-desserts")));  // hidden ones stay in the menu
  const QString hidden = tr(TextKey(u"menu.hidden"));
  EXPECT_TRUE(sectionTitle(QStringLiteral("c-desserts")).endsWith(QStringLiteral(" · ") + hidden));
  // The chip reads like the header's title, emoji first.
  GlassChip *chip = menu->sectionBar()->bar()->chip(QStringLiteral("c-desserts"));
  ASSERT_NE(chip, nullptr);
  EXPECT_TRUE(chip->accessibleName().endsWith(QStringLiteral(" · ") + hidden));

  MenuProductTile *latte = shownTile(QStringLiteral("p-latte"));
  ASSERT_NE(latte, nullptr);
  ASSERT_TRUE(latte->showsSoldOutBadge());
  EXPECT_FALSE(latte->availabilitySwitch()->isChecked());
  EXPECT_TRUE(latte->availabilitySwitch()->isEnabled());
  // The row paints its texts itself, where the screen check reads them.
  QStringList painted;
  for (const screen_check::PaintedText &run : screen_check::paintedTexts(latte))
    painted << run.text;
  EXPECT_TRUE(painted.contains(latte->product().name())) << painted.join('|').toStdString();
  EXPECT_TRUE(painted.contains(tr(TextKey(u"menu.sold_out")))) << painted.join('|').toStdString();
  // Station chips come from the administration record.
  ASSERT_TRUE(waitUntil(
      [&] { return !menu->findChildren<PillBadge *>(QStringLiteral("station-chip")).isEmpty(); }));
}

TEST_F(MenuScreenTest, SearchTrimsIgnoresCaseAndSaysWhenNothingMatches) {
  waitForMenu();
  search(QStringLiteral("  LATTE "));
  ASSERT_FALSE(menu->tiles().isEmpty());
  QStringList withMatch;
  for (MenuProductTile *tile : menu->tiles()) {
    EXPECT_TRUE(tile->product().name().contains(QStringLiteral("latte"), Qt::CaseInsensitive));
    if (!withMatch.contains(tile->product().categoryId()))
      withMatch << tile->product().categoryId();
  }
  EXPECT_EQ(menu->sectionIds(), withMatch);  // categories without a match are gone

  search(QStringLiteral("no such dish"));
  auto *state = qobject_cast<EmptyState *>(menu->bodyState());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->title(), tr(TextKey(u"menu.search_empty")));
  // In the middle of the room under the search, not high up in it.
  QWidget *window = menu->window();
  QWidget *view = menu->page()->scrollArea()->viewport();
  const int below =
      menu->searchField()->mapTo(window, QPoint(0, 0)).y() + menu->searchField()->height();
  const int bottom = view->mapTo(window, QPoint(0, view->height())).y();
  const auto middle = [&] { return state->mapTo(window, state->rect().center()).y(); };
  EXPECT_TRUE(waitUntil([&] { return std::abs(middle() - (below + bottom) / 2) <= 32; }))
      << middle() << " between " << below << " and " << bottom;
  click(menu->searchField()->clearButton());
  EXPECT_TRUE(waitUntil([&] { return menu->sectionIds().size() > withMatch.size(); }));
}

// A keystroke hides what misses and shows it again: the built rows and headers stay the same
// widgets, so a search costs no rebuild.
TEST_F(MenuScreenTest, SearchKeepsTheBuiltRowsAndShowsThemAgainWhenCleared) {
  waitForMenu();
  MenuProductTile *latte = shownTile(QStringLiteral("p-latte"));
  ASSERT_NE(latte, nullptr);
  const QList<MenuProductTile *> before = menu->tiles();
  const QStringList allSections = menu->sectionIds();
  QWidget *header = menu->sectionHeader(allSections.back());
  ASSERT_NE(header, nullptr);
  search(QStringLiteral("latte"));
  EXPECT_EQ(menu->tileFor(QStringLiteral("p-latte")), latte);
  for (MenuProductTile *tile : before) {
    if (!tile->product().name().contains(QStringLiteral("latte"), Qt::CaseInsensitive)) {
      EXPECT_FALSE(tile->isVisible()) << tile->product().id().toStdString();
    }
  }
  ASSERT_LT(menu->sectionIds().size(), allSections.size());
  for (const QString &id : allSections)  // a section that goes takes its chip with it
    EXPECT_EQ(menu->sectionBar()->bar()->chip(id) != nullptr, menu->sectionIds().contains(id));
  search(QStringLiteral("no such dish"));
  ASSERT_NE(qobject_cast<EmptyState *>(menu->bodyState()), nullptr);
  click(menu->searchField()->clearButton());
  EXPECT_EQ(menu->bodyState(), nullptr);
  EXPECT_EQ(menu->sectionIds(), allSections);
  EXPECT_EQ(menu->sectionHeader(allSections.back()), header);  // the same header, shown again
  EXPECT_TRUE(waitUntil([&] { return header->isVisible(); }));
  // Sections the search brought into view stay built too; the rows built before are the same.
  for (MenuProductTile *tile : before) {
    EXPECT_EQ(menu->tileFor(tile->product().id()), tile);
    EXPECT_TRUE(tile->isVisible());
  }
}

TEST_F(MenuScreenTest, AvailabilitySwitchWaitsForTheReloadedList) {
  waitForMenu();
  MenuProductTile *latte = shownTile(QStringLiteral("p-latte"));
  ASSERT_TRUE(latte->availabilitySwitch()->isChecked());
  const QString category = latte->product().categoryId();
  QWidget *header = menu->sectionHeader(category);
  log().clear();
  click(latte->availabilitySwitch());
  ASSERT_TRUE(waitUntil(
      [&] { return requests("PUT", QStringLiteral("/branches/b-hall/products/p-latte")) == 1; }));
  const auto put = log().matching("PUT", QStringLiteral("/branches/b-hall/products/p-latte"));
  EXPECT_EQ(put.front().body, (Json{{"is_available", false}}));
  ASSERT_TRUE(waitUntil([&] {
    MenuProductTile *tile = menu->tileFor(QStringLiteral("p-latte"));
    return tile && tile->showsSoldOutBadge();
  }));
  EXPECT_FALSE(menu->tileFor(QStringLiteral("p-latte"))->availabilitySwitch()->isChecked());
  // A new product list under the same categories makes the rows again, not the headers.
  EXPECT_EQ(menu->sectionHeader(category), header);
}

TEST_F(MenuScreenTest, FailingCategoriesShowTheirErrorAndPullingTriesAgain) {
  faults().failNext("GET", QStringLiteral("/categories"), 503, QStringLiteral("unavailable"));
  openMenu();
  ASSERT_TRUE(waitUntil([&] { return qobject_cast<EmptyState *>(menu->bodyState()) != nullptr; }));
  EXPECT_FALSE(qobject_cast<EmptyState *>(menu->bodyState())->actionButton());
  EXPECT_FALSE(menu->searchField()->isVisible());
  testing_support::runTask(refresh());
  EXPECT_TRUE(waitUntil([&] { return !menu->sectionIds().isEmpty(); }));
}

TEST_F(MenuScreenTest, TappedSectionChipDecidesTheProposedCategory) {
  waitForMenu();
  EXPECT_EQ(menu->proposedCategoryId(), QStringLiteral("c-coffee"));
  GlassChip *chip = menu->sectionBar()->bar()->chip(QStringLiteral("c-mains"));
  ASSERT_NE(chip, nullptr);
  click(chip);
  EXPECT_EQ(menu->proposedCategoryId(), QStringLiteral("c-mains"));
  std::optional<QString> proposed;
  QObject::connect(
      menu, &MenuScreen::productEditorRequested, menu,
      [&](const std::optional<QString> &, const QString &category) { proposed = category; });
  click(menu->addProductButton());
  EXPECT_EQ(proposed, QStringLiteral("c-mains"));
}

TEST_F(MenuScreenTest, DraggingTheFirstCategoryDownSendsTheNewOrderAndKeepsItUntilTheReload) {
  waitForMenu();
  const QStringList before = serverCategoryOrder();
  ASSERT_NE(menu->page()->pullToRefresh(), nullptr);
  EXPECT_TRUE(menu->page()->pullToRefresh()->isOffered());
  click(menu->reorderButton());
  ASSERT_TRUE(menu->reorderMode());
  EXPECT_FALSE(menu->searchField()->isVisible());
  EXPECT_FALSE(menu->addCategoryButton()->isVisible());
  EXPECT_FALSE(menu->page()->pullToRefresh()->isOffered());  // rows are not pulled from a drag
  ASSERT_NE(menu->reorderPanel(), nullptr);
  QCoreApplication::processEvents();
  faults().delay("PUT", QStringLiteral("/categories/order"), std::chrono::milliseconds(300), 1);
  log().clear();
  dragRow(0, 2);
  QStringList expected = before;
  expected.move(0, 2);
  // The new order shows at once, while the call runs.
  ASSERT_TRUE(menu->savedOrder().has_value());
  EXPECT_EQ(*menu->savedOrder(), expected);
  EXPECT_EQ(menu->reorderRows().front().id, expected.front());
  ASSERT_TRUE(waitUntil([&] { return !menu->savedOrder().has_value(); }));
  const auto sent = log().matching("PUT", QStringLiteral("/categories/order"));
  ASSERT_EQ(sent.size(), 1u);
  Json ids = Json::array();
  for (const QString &id : expected) ids.push_back(id.toStdString());
  EXPECT_EQ(sent.front().body, (Json{{"ids", ids}}));
  EXPECT_EQ(serverCategoryOrder(), expected);
  EXPECT_EQ(menu->reorderRows().front().id, expected.front());  // the reloaded list's order
  EXPECT_TRUE(shownToasts.isEmpty());
}

TEST_F(MenuScreenTest, ReorderWorksByKeyboardAndWheelAndTitlesFollowTheirWidth) {
  const QString longName = QStringLiteral("Coffee, tea and every other hot drink of the house");
  for (CategoryRecord &category : server->tables().of(QStringLiteral("t-demo")).categories)
    if (category.id == QStringLiteral("c-coffee")) category.name = longName;
  waitForMenu();
  const QStringList before = serverCategoryOrder();
  click(menu->reorderButton());
  ASSERT_NE(menu->reorderPanel(), nullptr);
  QList<ReorderRow *> rows = menu->reorderPanel()->rows();
  ASSERT_TRUE(waitUntil([&] { return !rows.back()->geometry().isEmpty(); }));

  // A handle takes the focus, says what it moves, and Ctrl+Down moves its row.
  QWidget *handle = rows[0]->handle();
  EXPECT_EQ(handle->focusPolicy(), Qt::StrongFocus);
  EXPECT_FALSE(handle->accessibleName().isEmpty());
  handle->setFocus();
  QTest::keyClick(handle, Qt::Key_Down, Qt::ControlModifier);
  QStringList expected = before;
  expected.move(0, 1);
  ASSERT_TRUE(waitUntil([&] { return serverCategoryOrder() == expected; }));
  ASSERT_TRUE(waitUntil([&] { return !menu->savedOrder().has_value(); }));
  // The moved row's handle keeps the focus in the new panel, so the next key goes on.
  ReorderRow *moved = menu->reorderPanel()->rows().value(1);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->item().id, before[0]);
  EXPECT_EQ(menu->window()->focusWidget(), moved->handle());

  // The chip row scrolls sideways under an ordinary wheel.
  resizeWindow(480);
  QScrollArea *chips = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    chips = menu->reorderPanel()->chipScroll();  // the panel of now
    return chips->horizontalScrollBar()->maximum() > 0;
  }));
  QWheelEvent wheel(QPointF(10, 10), chips->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(chips->viewport(), &wheel);
  EXPECT_GT(chips->horizontalScrollBar()->value(), 0);

  // A long title cut at 480 wide is whole again at 1280. The panel may be built again by the
  // reorder's own catalogue event meanwhile, so the row is looked up each time.
  const auto shownTitle = [&]() -> QString {
    for (ReorderRow *row :
         menu->reorderPanel() ? menu->reorderPanel()->rows() : QList<ReorderRow *>())
      if (row->item().id == QStringLiteral("c-coffee"))
        if (auto *title = row->findChild<QLabel *>(QStringLiteral("reorder-title")))
          return title->text();
    return {};
  };
  EXPECT_TRUE(waitUntil([&] { return !shownTitle().isEmpty() && shownTitle() != longName; }));
  resizeWindow(1280);
  EXPECT_TRUE(waitUntil([&] { return shownTitle() == longName; })) << shownTitle().toStdString();
}

TEST_F(MenuScreenTest, RefusedOrderShowsTheConflictAndTheServersOrder) {
  waitForMenu();
  const QStringList before = serverCategoryOrder();
  click(menu->reorderButton());
  QCoreApplication::processEvents();
  faults().failNext("PUT", QStringLiteral("/categories/order"), 422,
                    QStringLiteral("invalid_order"));
  dragRow(0, 1);
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"menu.reorder_conflict"))); }));
  EXPECT_FALSE(menu->savedOrder().has_value());
  QStringList shown;
  for (const ReorderItem &row : menu->reorderRows()) shown << row.id;
  EXPECT_EQ(shown, before);
  // Dropping a row where it was sends nothing.
  log().clear();
  testing_support::runTask(
      MenuScreen::reorderMenuFromDrag(menu, std::nullopt, menu->reorderRows(), 1, 1));
  EXPECT_FALSE(menu->savedOrder().has_value());
  EXPECT_EQ(requests("PUT", QStringLiteral("/categories/order")), 0);
  // Leaving the mode brings the search back.
  click(menu->reorderButton());
  EXPECT_FALSE(menu->reorderMode());
  EXPECT_TRUE(menu->searchField()->isVisible());
  EXPECT_TRUE(menu->page()->pullToRefresh()->isOffered());
}

TEST_F(MenuScreenTest, ProductChipShowsThatCategorysProductsAndFallsBackWhenItGoes) {
  waitForMenu();
  ASSERT_NE(shownTile(QStringLiteral("p-latte")), nullptr);  // the coffee section is built
  QStringList coffee;
  for (MenuProductTile *tile : menu->tiles())
    if (tile->product().categoryId() == u"c-coffee") coffee << tile->product().id();
  click(menu->reorderButton());
  QCoreApplication::processEvents();
  const QList<GlassChip *> chips = menu->reorderPanel()->chips();
  ASSERT_GT(chips.size(), 2);
  click(chips[1]);  // the first category
  ASSERT_EQ(menu->reorderTarget(), QStringLiteral("c-coffee"));
  QStringList rows;
  for (const ReorderItem &row : menu->reorderRows()) rows << row.id;
  EXPECT_EQ(rows, coffee);
  EXPECT_TRUE(menu->reorderPanel()->chips()[1]->isSelected());  // a new panel
  EXPECT_EQ(menu->reorderPanel()->hint()->text(), tr(TextKey(u"menu.reorder_hint_products")));
  // The chosen category disappears: back to the categories, first chip selected.
  setCategoryActive(QStringLiteral("c-coffee"), true);
  removeCategory(QStringLiteral("c-coffee"));
  pushEvent(QStringLiteral("catalog.changed"), std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return !menu->reorderTarget().has_value(); }));
  ASSERT_NE(menu->reorderPanel(), nullptr);
  EXPECT_TRUE(menu->reorderPanel()->chips().front()->isSelected());
}

}  // namespace

namespace {

Product pricedProduct(qint64 price, std::optional<qint64> priceOverride) {
  Product::Fields fields;
  fields.id = QStringLiteral("p1");
  fields.price = price;
  fields.priceOverride = priceOverride;
  fields.effectivePrice = priceOverride.value_or(price);
  return Product(fields);
}

TEST(BranchPrice, ChangeSendsOnlyWhatDiffers) {
  using Kind = BranchPriceChange::Kind;
  struct Case {
    std::optional<qint64> priceOverride;
    SheetAction action;
    const char *input;
    BranchPriceChange expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, SheetAction::save, "10,00", {}},     // the base price: nothing
      {1200, SheetAction::save, "10", {Kind::clear, 0}},  // the base price: clear
      {1200, SheetAction::save, "  ", {Kind::clear, 0}},  // empty: clear
      {std::nullopt, SheetAction::save, "", {}},          // empty, none held: nothing
      {std::nullopt, SheetAction::save, "12,345", {Kind::set, 1235}},
      {1200, SheetAction::remove, "15", {Kind::clear, 0}},
      {std::nullopt, SheetAction::save, "-2", {Kind::invalid, 0}},
      {1000, SheetAction::save, "abc", {Kind::invalid, 0}}};
  for (const Case &c : cases)
    EXPECT_EQ(branchPriceChange(pricedProduct(1000, c.priceOverride), c.action,
                                QString::fromUtf8(c.input)),
              c.expected)
        << c.input;
}

TEST_F(MenuScreenTest, BranchPriceDialogSendsTheRoundedPriceAndOffersClearingOnlyWithOne) {
  waitForMenu();
  MenuProductTile *latte = shownTile(QStringLiteral("p-latte"));
  click(latte->priceTag());
  OverlayLayer &overlay = OverlayLayer::of(window.get());
  ASSERT_TRUE(waitUntil([&] { return overlay.topSurface() != nullptr; }));
  auto *sheet = overlay.topSurface()->findChild<BranchPriceSheet *>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->clearButton(), nullptr);
  EXPECT_TRUE(sheet->priceField()->text().isEmpty());
  QTest::keyClicks(sheet->priceField()->input(), QStringLiteral("12,345"));
  log().clear();
  click(sheet->saveButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"common.saved"))); }));
  const auto put = log().matching("PUT", QStringLiteral("/branches/b-hall/products/p-latte"));
  ASSERT_EQ(put.size(), 1u);
  EXPECT_EQ(put.front().body, (Json{{"price_override", 1235}}));
  ASSERT_TRUE(waitUntil([&] {
    MenuProductTile *tile = menu->tileFor(QStringLiteral("p-latte"));
    return tile && !tile->priceTag()->basePriceText().isEmpty();
  }));

  click(shownTile(QStringLiteral("p-latte"))->priceTag());
  ASSERT_TRUE(waitUntil([&] {
    return overlay.topSurface() && overlay.topSurface()->findChild<BranchPriceSheet *>();
  }));
  sheet = overlay.topSurface()->findChild<BranchPriceSheet *>();
  EXPECT_EQ(sheet->priceField()->text(), QStringLiteral("12,35"));
  ASSERT_NE(sheet->clearButton(), nullptr);
  log().clear();
  click(sheet->clearButton());
  ASSERT_TRUE(waitUntil(
      [&] { return requests("PUT", QStringLiteral("/branches/b-hall/products/p-latte")) == 1; }));
  EXPECT_EQ(log().matching("PUT", QStringLiteral("/branches/b-hall/products/*")).front().body,
            (Json{{"clear_price", true}}));
}

}  // namespace

namespace {

TEST_F(MenuScreenTest, SectionsFarBelowAreBuiltOnlyWhenScrolledNear) {
  resizeWindow(1280, 640);
  waitForMenu();
  const QString last = menu->sectionIds().back();
  const auto builtOfLast = [&] {
    for (MenuProductTile *tile : menu->tiles())
      if (tile->product().categoryId() == last) return true;
    return false;
  };
  QScrollBar *bar = menu->page()->scrollArea()->verticalScrollBar();
  // The page is laid out before it is judged: far sections exist only once there is a "far".
  ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
  ASSERT_FALSE(builtOfLast()) << "the last section was built before the scroll";
  // Sections built on the way down make the page taller, so the end is sought again each time.
  EXPECT_TRUE(waitUntil([&] {
    bar->setValue(bar->maximum());
    return builtOfLast();
  }));
}

}  // namespace

namespace {

class MenuScreenLookTest : public MenuScreenFixture {
 protected:
  // Every look of the tab, once its lists are in and the visible sections are built.
  QStringList checkLooks(bool reorder) {
    waitForMenu();  // the lists are loaded once; each look's screen shows them at once
    return screen_check::checkScreen(
        [&](const screen_check::ScreenLook &) { return new MenuScreen(scope); },
        {.translations = &scope.read<Translations>(),
         .prepare = [&, reorder](QWidget *screen, const screen_check::ScreenLook &) {
           auto *page = static_cast<MenuScreen *>(screen);
           if (reorder) page->setReorderMode(true);
           waitUntil([&] {
             return reorder ? page->reorderPanel() != nullptr : !page->tiles().isEmpty();
           });
         }});
  }
};

TEST_F(MenuScreenLookTest, SectionsReadWellInEveryLook) {
  makeUnavailable(QStringLiteral("p-latte"), QStringLiteral("b-hall"));
  const QStringList failures = checkLooks(false);
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// A search without a match: the state's title, on two lines where it must, shown whole.
TEST_F(MenuScreenLookTest, NoMatchStateReadsWellInEveryLook) {
  waitForMenu();
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new MenuScreen(scope); },
      {.translations = &scope.read<Translations>(),
       .prepare = [&](QWidget *screen, const screen_check::ScreenLook &look) {
         auto *page = static_cast<MenuScreen *>(screen);
         ASSERT_TRUE(waitUntil([&] { return !page->tiles().isEmpty(); }));
         QTest::keyClicks(page->searchField()->input(), QStringLiteral("zzz"));
         ASSERT_TRUE(waitUntil([&] { return page->findChild<EmptyState *>() != nullptr; }));
         // Shown at the other width first: the title wraps anew on the way back.
         QWidget *window = page->window();
         const QSize size = window->size();
         for (const QSize next : {QSize(look.width == 480 ? 1280 : 480, size.height()), size}) {
           window->resize(next);
           page->resize(next);
           QTest::qWait(50);
         }
       }});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(MenuScreenLookTest, ReorderModeReadsWellInEveryLook) {
  const QStringList failures = checkLooks(true);
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
