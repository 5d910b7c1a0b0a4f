/*
 * Checks the two catalog holders read from the scope: the list of active categories and the
 * products kept per branch. The tests wait for the first load, clear the request log, then cause a
 * reload and count the requests it made.
 */
#include "features/menu/branch_products_family.h"
#include "features/menu/order_categories_notifier.h"
#include "models/print_to.h"
#include "printers.h"
#include "run_task.h"
#include "table_service_fixture.h"

#include <QTest>

using features_testing::TableServiceFixture;
using testing_support::waitUntil;

namespace {

class CatalogTest : public TableServiceFixture {};

TEST_F(CatalogTest, OrderCategoriesKeepOnlyActiveOnesAndReloadOnCatalogEvents) {
  setCategoryActive(QStringLiteral("c-coffee"), false);  // the seed has every one active
  auto &categories = scope.read<OrderCategoriesNotifier>();
  ASSERT_TRUE(waitUntil([&] { return categories.value().hasValue(); }));
  ASSERT_FALSE(categories.value().valueOrNull()->isEmpty());
  for (const Category &category : *categories.value().valueOrNull()) {
    EXPECT_TRUE(category.isActive());
    EXPECT_NE(category.id(), QStringLiteral("c-coffee"));
  }
  log().clear();
  // One event names another branch and the other names none. Both concern the categories, and
  // coming together they must end in a single request.
  pushEvent(QStringLiteral("catalog.changed"), QStringLiteral("b-terrace"));
  pushEvent(QStringLiteral("product.availability_changed"), std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return requests("GET", QStringLiteral("/categories")) == 1; }));
  // Gives a second request time to show up before the count is checked again.
  QTest::qWait(50);
  EXPECT_EQ(requests("GET", QStringLiteral("/categories")), 1);
}

TEST_F(CatalogTest, BranchProductsAreKeptPerBranchAndAskForTheirBranch) {
  auto &family = scope.read<BranchProductsFamily>();
  // Held weakly on purpose: a shared pointer here would keep the notifier alive itself, and the
  // expired() check below would prove nothing.
  std::weak_ptr<BranchProductsNotifier> first = family.products(QStringLiteral("b-hall"));
  ASSERT_TRUE(
      waitUntil([&] { return family.products(QStringLiteral("b-hall"))->value().hasValue(); }));
  EXPECT_FALSE(first.expired());  // kept without a watcher
  const auto &entry = log().entries().back();
  EXPECT_EQ(entry.query.queryItemValue(QStringLiteral("branch_id")), QStringLiteral("b-hall"));

  log().clear();
  family.invalidate(QStringLiteral("b-hall"));
  EXPECT_TRUE(waitUntil([&] { return requests("GET", QStringLiteral("/products")) == 1; }));
}

}  // namespace
