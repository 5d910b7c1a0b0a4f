#pragma once

#include "core/i18n/translations.h"
#include "features/menu/menu_screen.h"
#include "table_service_fixture.h"

#include <QWidget>

#include <memory>

namespace features_testing {

// A manager signed in and the Menu tab in a shown window, with the demo branch selected.
class MenuScreenFixture : public TableServiceFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Shows the Menu tab (once).
  void openMenu();
  // The pull to refresh of the page, as a task.
  QCoro::Task<> refresh();
  // Takes a category out of the server's catalogue, announcing nothing.
  void removeCategory(const QString &categoryId);
  // Waits until the page shows its sections with the branch's products.
  void waitForMenu();
  void resizeWindow(int width, int height = 820);
  // The product's row once it is built and placed (section bodies are built when shown).
  MenuProductTile *shownTile(const QString &productId);
  bool toastShown(const QString &text) const { return shownToasts.contains(text); }
  QString tr(const TextKey &key, const TextArgs &args = {}) const;
  static void click(QWidget *widget);
  // Marks a product sold out at a branch on the server, announcing nothing.
  void makeUnavailable(const QString &productId, const QString &branchId);
  // The server's category ids in their order.
  QStringList serverCategoryOrder();

  std::unique_ptr<QWidget> window;
  MenuScreen *menu = nullptr;
  QStringList shownToasts;
};

}  // namespace features_testing
