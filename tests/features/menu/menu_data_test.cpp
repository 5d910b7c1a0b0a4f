/*
 * Checks the menu's data from its records to the holders that screens read. The MenuRecords cases
 * test reading JSON and building request bodies without a server. The MenuDataTest cases sign in
 * as a manager, write through the repository, and compare the results with the server's tables and
 * the request log. Several holders share the same two endpoints, so the exact counts there depend
 * on which of them are alive in the test.
 */
#include "dev_server.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/menu/branch_products_family.h"
#include "features/menu/menu_admin_notifier.h"
#include "features/menu/menu_admin_repository.h"
#include "features/menu/menu_categories_notifier.h"
#include "features/menu/order_categories_notifier.h"
#include "features/menu/refresh_catalog.h"
#include "models/model_read_error.h"
#include "models/print_to.h"
#include "printers.h"
#include "run_task.h"
#include "table_service_fixture.h"
#include "table_service_store.h"

#include <QTest>

using features_testing::TableServiceFixture;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

TEST(MenuRecords, StationFallsBackToKitchen) {
  // The match is exact, so "Bar" with a capital is unknown. A number falls back to kitchen here,
  // whereas the same value in a kitchen ticket throws.
  const std::vector<std::pair<Json, PrepStation>> cases = {
      {Json("bar"), PrepStation::bar},         {Json("none"), PrepStation::none},
      {Json("kitchen"), PrepStation::kitchen}, {Json("grill"), PrepStation::kitchen},
      {Json("Bar"), PrepStation::kitchen},     {Json(3), PrepStation::kitchen},
      {Json(nullptr), PrepStation::kitchen}};
  for (const auto &[station, expected] : cases) {
    const MenuCategory category =
        MenuCategory::fromJson(Json{{"id", "c1"}, {"name", "Tea"}, {"station", station}});
    EXPECT_EQ(category.station, expected) << station.dump();
  }
  EXPECT_EQ(MenuCategory::fromJson(Json{{"id", "c1"}, {"name", "Tea"}}).station,
            PrepStation::kitchen);
}

TEST(MenuRecords, TranslationsKeepDescriptionsAndSkipWhatIsNoEntry) {
  // Three shapes of entry: an object with a null description, plain text instead of an object, and
  // an object without a name.
  const Json json = {{"id", "p1"},
                     {"category_id", "c1"},
                     {"name", "Çay"},
                     {"price", 1500},
                     {"translations",
                      {{"en", {{"name", "Tea"}, {"description", nullptr}}},
                       {"fr", "thé"},
                       {"de", {{"description", "Schwarz"}}}}}};
  const MenuProduct product = MenuProduct::fromJson(json);
  EXPECT_EQ(product.product.price(), 1500);
  // The "fr" entry is text and is skipped, which leaves two of three. The others keep the order of
  // the JSON, and a null or absent text reads as empty.
  ASSERT_EQ(product.translations.size(), 2);
  EXPECT_EQ(product.translations.entries()[0].first, QStringLiteral("en"));
  EXPECT_EQ(product.translations.value(QStringLiteral("en")), (ItemTranslation{"Tea", ""}));
  EXPECT_EQ(product.translations.value(QStringLiteral("de")), (ItemTranslation{"", "Schwarz"}));
  EXPECT_TRUE(parseItemTranslations(nullptr).isEmpty());
  // An entry that is no object is skipped, but a wrong type inside an entry fails the whole
  // product.
  Json broken = json;
  broken["translations"]["en"]["name"] = 5;
  EXPECT_THROW(MenuProduct::fromJson(broken), ModelReadError);
}

TEST(MenuRecords, EnglishEntryReplacesOrRemovesTheEnglishTranslation) {
  ItemTranslations existing;
  existing.insert(QStringLiteral("en"), {QStringLiteral("Tea"), QStringLiteral("Hot")});
  existing.insert(QStringLiteral("fr"), {QStringLiteral("Thé"), QString()});
  // A name of spaces and no description count as blank, so the English entry is removed instead of
  // being stored empty. The body then leaves out the empty French description as well.
  const ItemTranslations blank =
      withEnglishTranslation(existing, {QStringLiteral("  "), QString()});
  ASSERT_EQ(blank.size(), 1);
  EXPECT_TRUE(blank.contains(QStringLiteral("fr")));
  EXPECT_EQ(translationsBody(blank), (Json{{"fr", {{"name", "Thé"}}}}));

  // The name is trimmed and the entry is replaced, not merged: the old description "Hot" is gone.
  // The new entry goes to the end, so the order en, fr becomes fr, en.
  const ItemTranslations renamed =
      withEnglishTranslation(existing, {QStringLiteral(" Black tea "), QString()});
  EXPECT_EQ(renamed.entries().back().first, QStringLiteral("en"));
  EXPECT_EQ(translationsBody(renamed),
            (Json{{"fr", {{"name", "Thé"}}}, {"en", {{"name", "Black tea"}}}}));
  // Inserted directly, this blank entry has not passed through withEnglishTranslation(), so
  // translationsBody() has to drop it by itself.
  ItemTranslations onlyBlanks;
  onlyBlanks.insert(QStringLiteral("en"), {QStringLiteral("   "), QString()});
  EXPECT_EQ(translationsBody(onlyBlanks), Json::object());
}

TEST(MenuRecords, WriteBodiesSendTheirKeysInOrder) {
  ProductWrite product;
  product.categoryId = QStringLiteral("c1");
  product.name = QStringLiteral("Tea");
  product.price = 1250;
  product.allergens = {QStringLiteral("milk")};
  // Kept in a variable because items() refers to the object it was called on, which must outlive
  // the loop.
  Json body = productWriteBody(product);
  std::vector<std::string> keys;
  for (const auto &[key, value] : body.items()) keys.push_back(key);
  // Translations were not set, so their key is absent. An empty description is still sent.
  EXPECT_EQ(keys, (std::vector<std::string>{"category_id", "name", "price", "description",
                                            "allergens", "is_active"}));
  // Set but empty differs from not set: the key is now sent, with an empty object.
  product.translations = ItemTranslations();
  EXPECT_EQ(productWriteBody(product)["translations"], Json::object());

  CategoryWrite category;
  category.name = QStringLiteral("Tea");
  // Station and translations are optional here. Each key appears once its field has a value, even
  // when that value is kitchen, the fallback of the reading side.
  EXPECT_FALSE(categoryWriteBody(category).contains("station"));
  EXPECT_FALSE(categoryWriteBody(category).contains("translations"));
  category.translations = ItemTranslations();
  EXPECT_EQ(categoryWriteBody(category)["translations"], Json::object());
  category.station = PrepStation::kitchen;
  EXPECT_EQ(categoryWriteBody(category)["station"], "kitchen");
}

class MenuDataTest : public TableServiceFixture {
 protected:
  // The base comes first, since signing in needs what it sets up.
  void SetUp() override {
    TableServiceFixture::SetUp();
    signIn("manager@demo.example", "manager-demo-pass");
  }
  MenuAdminRepository &repository() { return scope.read<MenuAdminRepository>(); }
  // GET /products for one branch's prices, or (empty) for the administration record.
  qsizetype productLoads(const QString &branchId) {
    // queryItemValue() gives an empty string for a missing key, so an empty branchId counts the
    // requests that carry no branch.
    const auto entries = log().matching("GET", QStringLiteral("/products"));
    return std::count_if(entries.begin(), entries.end(), [&](const auto &entry) {
      return entry.query.queryItemValue(QStringLiteral("branch_id")) == branchId;
    });
  }
};

TEST_F(MenuDataTest, AdministrationRecordHoldsStationsAndTranslations) {
  auto &admin = scope.read<MenuAdminNotifier>();
  ASSERT_TRUE(waitUntil([&] { return admin.value().hasValue(); }));
  const MenuAdminData &data = *admin.value().valueOrNull();
  ASSERT_GE(data.categoriesById.size(), 5);
  const MenuCategory *first = data.categoriesById.find(data.categoriesById.ids().front());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->translations.value(QStringLiteral("tr")).name, QStringLiteral("Kahve"));
  EXPECT_GE(data.productsById.size(), 25);
  // The record is made from two lists, and loading it takes one request for each.
  EXPECT_EQ(requests("GET", QStringLiteral("/categories")), 1);
  EXPECT_EQ(requests("GET", QStringLiteral("/products")), 1);
}

TEST_F(MenuDataTest, IdsThatLookLikePathsStayOneSegment) {
  // Ids are the server's to choose: none of these may reach another record or drop the rest.
  const QString odd = QStringLiteral("p a/b?c#%25");
  // The odd characters all mean something in a URL: a slash starts a new segment, a question mark
  // the query and a hash the fragment. The %25 in the product id must not be taken for an escape
  // already made, or it would arrive as a bare percent sign.
  const QString oddCategory = QStringLiteral("c ?#/%");
  // Writes straight into the server's tables. The records are copies of seeded ones with a new id,
  // so the originals stay and their other fields are already filled in.
  TenantTables &tables = server->tables().of(QStringLiteral("t-demo"));
  CategoryRecord category = *tables.category(QStringLiteral("c-coffee"));
  category.id = oddCategory;
  tables.categories.push_back(category);
  ProductRecord product = *tables.product(QStringLiteral("p-latte"));
  product.id = odd;
  product.categoryId = oddCategory;
  tables.products.push_back(product);

  // The id is set, so this save goes to the existing record; the check after it reads the name
  // from the table.
  ProductWrite write;
  write.id = odd;
  write.categoryId = oddCategory;
  write.name = QStringLiteral("Odd latte");
  write.price = 450;
  ASSERT_TRUE(runTask(repository().saveProduct(write)).isSuccess());
  EXPECT_EQ(tables.product(odd)->name, QStringLiteral("Odd latte"));
  // These calls cover the other places where an id travels: a product's availability in a branch,
  // and a reorder with both odd ids.
  EXPECT_TRUE(runTask(repository().setBranchAvailability(QStringLiteral("b-hall"), odd, false))
                  .isSuccess());
  EXPECT_TRUE(runTask(repository().reorderProducts(oddCategory, {odd})).isSuccess());
  CategoryWrite renamed;
  renamed.id = oddCategory;
  renamed.name = QStringLiteral("Odd coffee");
  renamed.icon = QStringLiteral("☕");
  EXPECT_TRUE(runTask(repository().saveCategory(renamed)).isSuccess());
  EXPECT_EQ(tables.category(oddCategory)->name, QStringLiteral("Odd coffee"));
  ASSERT_TRUE(runTask(repository().deleteProduct(odd)).isSuccess());
  EXPECT_EQ(tables.product(odd), nullptr);
  // The copy's source must survive, which shows that the deletion hit the odd id alone.
  EXPECT_NE(tables.product(QStringLiteral("p-latte")), nullptr);
}

TEST_F(MenuDataTest, EitherListFailingFailsTheRecordWithTheCategoriesErrorFirst) {
  // Both lists are made to fail with different codes, so the code on the record tells which error
  // was chosen.
  faults().failNext("GET", QStringLiteral("/categories"), 500, QStringLiteral("boom"));
  faults().failNext("GET", QStringLiteral("/products"), 503, QStringLiteral("busy"));
  auto &admin = scope.read<MenuAdminNotifier>();
  ASSERT_TRUE(waitUntil([&] { return admin.value().error().has_value(); }));
  EXPECT_EQ(admin.value().error()->as<ApiError>()->code, QStringLiteral("boom"));

  // Asked for by itself, the product list passes on its own error, with no categories error to
  // come before it.
  faults().failNext("GET", QStringLiteral("/products"), 503, QStringLiteral("busy"));
  const Result<QList<MenuProduct>> products = runTask(repository().listProducts());
  ASSERT_NE(products.error(), nullptr);
  EXPECT_EQ(products.error()->as<ApiError>()->code, QStringLiteral("busy"));
}

TEST_F(MenuDataTest, HoldersFollowTheirEventsAtOnce) {
  auto &menu = scope.read<MenuCategoriesNotifier>();
  auto &admin = scope.read<MenuAdminNotifier>();
  auto &order = scope.read<OrderCategoriesNotifier>();
  auto products = scope.read<BranchProductsFamily>().products(QStringLiteral("b-hall"));
  // All four holders must be loaded before the log is cleared, or a first load would be counted as
  // a reload.
  ASSERT_TRUE(waitUntil([&] {
    return menu.value().hasValue() && admin.value().hasValue() && order.value().hasValue() &&
           products->value().hasValue();
  }));
  // A category switched off stays in the menu's list only.
  setCategoryActive(QStringLiteral("c-coffee"), false);
  log().clear();
  // The event names another branch than the products held here, yet they reload too.
  pushEvent(QStringLiteral("product.availability_changed"), QStringLiteral("b-terrace"));
  // Both category lists follow one request.
  ASSERT_TRUE(waitUntil([&] {
    return requests("GET", QStringLiteral("/categories")) == 1 &&
           productLoads(QStringLiteral("b-hall")) == 1;
  }));
  // A request is logged before its answer has been taken in, so the contents need a wait of their
  // own. The lists differ by one: the category switched off.
  ASSERT_TRUE(waitUntil([&] {
    return menu.value().valueOrNull()->size() == order.value().valueOrNull()->size() + 1;
  }));
  EXPECT_FALSE(menu.value().valueOrNull()->front().isActive());
  QTest::qWait(50);
  EXPECT_EQ(productLoads(QString()), 0);  // the admin record stays
  // The one products request is the branch's, already counted above; a reload of the
  // administration record would make it 2.
  EXPECT_EQ(requests("GET", QStringLiteral("/products")), 1);

  log().clear();
  pushEvent(QStringLiteral("catalog.changed"), std::nullopt);
  // The category lists and the administration record: one request each.
  EXPECT_TRUE(waitUntil([&] {
    // The two category lists share one request and the administration record makes the other.
    // Products are asked for twice, once with the branch and once without.
    return requests("GET", QStringLiteral("/categories")) == 2 &&
           productLoads(QStringLiteral("b-hall")) == 1 && productLoads(QString()) == 1;
  }));
  // Leaves time for extra requests, so the exact counts below also rule out a late one.
  QTest::qWait(100);
  EXPECT_EQ(requests("GET", QStringLiteral("/categories")), 2);
  EXPECT_EQ(requests("GET", QStringLiteral("/products")), 2);
}

TEST_F(MenuDataTest, RefreshReloadsTheListsAndTheSelectedBranchProducts) {
  auto &menu = scope.read<MenuCategoriesNotifier>();
  auto &selected = scope.read<SelectedBranchNotifier>();
  // The refresh includes the products of the selected branch, so a branch must be chosen before it
  // starts.
  ASSERT_TRUE(waitUntil([&] { return selected.value().has_value() && menu.value().hasValue(); }));
  log().clear();
  // The refresh hands back two tasks, one for the categories and one for the products; both are
  // run to their end before the log is read.
  CatalogReload reload = refreshCatalog(scope);
  runTask(std::move(reload.categories));
  runTask(std::move(reload.products));
  const auto products = log().matching("GET", QStringLiteral("/products"));
  // Looks for one match among the requests, since the log may also hold a products request for
  // something else.
  EXPECT_TRUE(std::any_of(products.begin(), products.end(), [&](const auto &entry) {
    return entry.query.queryItemValue(QStringLiteral("branch_id")) == *selected.value();
  }));
  EXPECT_TRUE(waitUntil([&] { return requests("GET", QStringLiteral("/categories")) >= 3; }));
}

TEST_F(MenuDataTest, ReorderSendsEveryIdAndPassesTheRefusalOn) {
  const Result<QList<MenuCategory>> before = runTask(repository().listCategories());
  ASSERT_TRUE(before.isSuccess());
  QStringList ids;
  for (const MenuCategory &category : *before.value()) ids << category.category.id();
  // Moves the first id to the end, so a, b, c becomes b, c, a. The order differs from the saved
  // one, and a reorder that did nothing would be noticed.
  ids.move(0, ids.size() - 1);
  ASSERT_TRUE(runTask(repository().reorderCategories(ids)).isSuccess());
  const Result<QList<MenuCategory>> after = runTask(repository().listCategories());
  QStringList saved;
  for (const MenuCategory &category : *after.value()) saved << category.category.id();
  EXPECT_EQ(saved, ids);

  // Without its first id the list no longer names all categories, and the server refuses it as a
  // whole.
  const Result<std::monostate> refused = runTask(repository().reorderCategories(ids.mid(1)));
  ASSERT_NE(refused.error(), nullptr);
  EXPECT_EQ(refused.error()->as<ApiError>()->code, QStringLiteral("invalid_order"));
}

}  // namespace
