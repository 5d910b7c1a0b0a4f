/*
 * Puts a menu page into a shown window for a signed-in manager and lets tests click in it or edit
 * the server's tables directly. SetUp stops short of creating the page, so a test can first change
 * the catalogue or arrange a failing request. Rows can appear late and be replaced by a reload, so
 * the helpers poll for them rather than hold on to them.
 */
#include "menu_screen_fixture.h"

#include "core/auth/auth_notifier.h"
#include "design/overlay_layer.h"
#include "design/toast.h"
#include "dev_server.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/menu/menu_admin_notifier.h"
#include "run_task.h"
#include "table_service_store.h"

#include <QTest>
#include <QVBoxLayout>

namespace features_testing {

void MenuScreenFixture::SetUp() {
  TableServiceFixture::SetUp();
  signIn("manager@demo.example", "manager-demo-pass");
  testing_support::runTask(scope.read<AuthNotifier>().restored());
  window = std::make_unique<QWidget>();
  window->resize(1280, 820);
  auto *layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  OverlayLayer &overlay = OverlayLayer::of(window.get());
  overlay.setToastTimings({0, 1, 0});
  // Records each message as it is shown, so a test can still find a toast that has already gone.
  // The window as context ends the connection with it.
  QObject::connect(&overlay.toasts(), &ToastQueue::shown, window.get(),
                   [this](const QString &message) { shownToasts << message; });
}

void MenuScreenFixture::TearDown() {
  // Deletes the page along with its parent window while the scope it was built on still exists.
  window.reset();
}

void MenuScreenFixture::openMenu() {
  if (menu) return;
  menu = new MenuScreen(scope);
  // The layout makes the window the page's parent and owner; menu only borrows it.
  window->layout()->addWidget(menu);
  menu->show();
}

// Needs openMenu first, as menu is null until then.
QCoro::Task<> MenuScreenFixture::refresh() {
  return menu->refreshFromPull();
}

void MenuScreenFixture::removeCategory(const QString &categoryId) {
  auto &categories = server->tables().of(QStringLiteral("t-demo")).categories;
  // Only the category record goes; products that name it stay in the table.
  std::erase_if(categories, [&](const CategoryRecord &c) { return c.id == categoryId; });
}

void MenuScreenFixture::waitForMenu() {
  openMenu();
  ASSERT_TRUE(testing_support::waitUntil([&] {
    // Every list in, so no later arrival rebuilds the rows under a click.
    return scope.read<SelectedBranchNotifier>().value().has_value() && !menu->tiles().isEmpty() &&
           !menu->sectionIds().isEmpty() && scope.read<MenuAdminNotifier>().value().hasValue();
  }));
}

// Looks the row up by id on each poll. After a timeout the result can be null or a row not yet
// placed.
MenuProductTile *MenuScreenFixture::shownTile(const QString &productId) {
  testing_support::waitUntil([&] {
    MenuProductTile *tile = menu->tileFor(productId);
    return tile && tile->isVisible() && !tile->size().isEmpty();
  });
  return menu->tileFor(productId);
}

void MenuScreenFixture::resizeWindow(int width, int height) {
  window->resize(width, height);
  // Lets the pending resize and layout events run before the caller measures anything.
  QCoreApplication::processEvents();
}

QString MenuScreenFixture::tr(const TextKey &key, const TextArgs &args) const {
  return const_cast<StateScope &>(scope).read<Translations>().text(key, args);
}

void MenuScreenFixture::click(QWidget *widget) {
  // A widget built on this turn of the loop has no place until its layout has run.
  testing_support::waitUntil([widget] { return widget->isVisible() && !widget->size().isEmpty(); });
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void MenuScreenFixture::makeUnavailable(const QString &productId, const QString &branchId) {
  for (ProductRecord &product : server->tables().of(QStringLiteral("t-demo")).products)
    if (product.id == productId) product.offers[branchId].available = false;
}

QStringList MenuScreenFixture::serverCategoryOrder() {
  std::vector<CategoryRecord> categories = server->tables().of(QStringLiteral("t-demo")).categories;
  // Stable, so equal sort values keep their table order: a=2, b=1, c=1 gives b, c, a. Sorting a
  // copy leaves the server's table as it was.
  std::stable_sort(categories.begin(), categories.end(),
                   [](const auto &a, const auto &b) { return a.sort < b.sort; });
  QStringList ids;
  for (const CategoryRecord &category : categories) ids << category.id;
  return ids;
}

}  // namespace features_testing
