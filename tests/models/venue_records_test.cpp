/*
 * Checks how branches, tables, products and categories are read from JSON. Small valid records
 * serve as the base, and each test adds, replaces or removes a key before calling the type's
 * fromJson. The tests fix where the types differ on purpose-made edge input: an empty text may be
 * kept or count as none, and a fraction may be cut off or refused. They also cover the values
 * derived from several keys, priceInForce and canBeOrdered.
 */
#include "model_json.h"
#include "models/branch.h"
#include "models/category.h"
#include "models/print_to.h"
#include "models/product.h"
#include "models/table_info.h"
#include "printers.h"

#include <gtest/gtest.h>

namespace {

const Json kTable = parseJson(R"({"id": "t1", "branch_id": "b1", "name": "A1"})");
// The price has a fraction so that every reading of this record also exercises the cut to whole
// units.
const Json kProduct =
    parseJson(R"({"id": "p1", "category_id": "c1", "name": "Tea", "price": 1250.9})");
const Json kCategory = parseJson(R"({"id": "c1", "name": "Drinks"})");

TEST(BranchReading, AddressKeepsAnEmptyText) {
  const Json json = parseJson(R"({"id": "b1", "slug": "centre", "name": "Centre"})");
  EXPECT_EQ(Branch::fromJson(json).address(), std::nullopt);
  // An empty address stays a present, empty text and differs from an absent one; an empty
  // image_url, in contrast, reads as none.
  EXPECT_EQ(Branch::fromJson(with(json, "address", "")).address(), QString());
  EXPECT_THROW(Branch::fromJson(without(json, "slug")), ModelReadError);
}

TEST(TableReading, DefaultsAndOpenBill) {
  const TableInfo table = TableInfo::fromJson(kTable);
  EXPECT_EQ(table.area(), u"");
  EXPECT_TRUE(table.isActive());
  EXPECT_EQ(table.qrCode(), u"");
  EXPECT_EQ(table.capacity(), std::nullopt);
  EXPECT_EQ(table.bill(), std::nullopt);
  // A null session means the same as no session: the table has no open bill.
  EXPECT_EQ(TableInfo::fromJson(with(kTable, "session", nullptr)).bill(), std::nullopt);

  const Json session = parseJson(
      R"({"id": "s1", "total": 4500, "item_count": 3, "opened_at": "2024-05-01T10:00:00Z"})");
  const TableInfo busy = TableInfo::fromJson(with(kTable, "session", session));
  ASSERT_TRUE(busy.bill());
  EXPECT_EQ(busy.bill()->total(), 4500);
  EXPECT_EQ(busy.bill()->openedAt(), DateTime::utc(2024, 5, 1, 10));
  // Once a session is given it has to be complete, and a broken one fails the whole table instead
  // of leaving the bill out.
  EXPECT_THROW(TableInfo::fromJson(with(kTable, "session", without(session, "total"))),
               ModelReadError);
  EXPECT_THROW(TableInfo::fromJson(with(kTable, "session", "s1")), ModelReadError);
}

TEST(TableReading, CapacityIsWholeNumbersOnly) {
  EXPECT_EQ(TableInfo::fromJson(with(kTable, "capacity", parseJson("4"))).capacity(), 4);
  EXPECT_EQ(TableInfo::fromJson(with(kTable, "capacity", nullptr)).capacity(), std::nullopt);
  // The values are parsed from text because the way a number is written decides its JSON type: 4.0
  // and 4e0 equal four but are floating-point numbers, and are refused like the text "4".
  for (const char *bad : {"4.0", "4e0", "4.5", R"("4")", "true"}) {
    EXPECT_THROW(TableInfo::fromJson(with(kTable, "capacity", parseJson(bad))), ModelReadError)
        << bad;
  }
}

TEST(ProductReading, PriceInForceAndDefaults) {
  const Product product = Product::fromJson(kProduct);
  // The fraction is cut off, not rounded: 1250.9 gives 1250, where rounding would give 1251.
  EXPECT_EQ(product.price(), 1250);
  EXPECT_EQ(product.description(), u"");
  EXPECT_TRUE(product.allergens().isEmpty());
  EXPECT_EQ(product.effectivePrice(), std::nullopt);
  // Without an effective price, absent or null, the plain price is in force. A given one replaces
  // it and loses its fraction in the same way, so 990.5 gives 990.
  EXPECT_EQ(product.priceInForce(), 1250);
  EXPECT_EQ(Product::fromJson(with(kProduct, "effective_price", nullptr)).priceInForce(), 1250);
  EXPECT_EQ(Product::fromJson(with(kProduct, "effective_price", 990.5)).priceInForce(), 990);
  EXPECT_THROW(Product::fromJson(with(kProduct, "price", "1250")), ModelReadError);
  EXPECT_THROW(Product::fromJson(with(kProduct, "allergens", "nuts")), ModelReadError);
}

TEST(ProductReading, EmptyImageUrlIsNone) {
  EXPECT_EQ(Product::fromJson(with(kProduct, "image_url", "")).imageUrl(), std::nullopt);
  EXPECT_EQ(Category::fromJson(with(kCategory, "image_url", "")).imageUrl(), std::nullopt);
  EXPECT_EQ(Product::fromJson(with(kProduct, "image_url", "https://x/p.png")).imageUrl(),
            QStringLiteral("https://x/p.png"));
}

TEST(ProductReading, CanBeOrderedWhenActiveAndNotUnavailable) {
  // A null isAvailable stands for leaving the key out of the record, not for sending a null.
  struct Case {
    Json isActive, isAvailable;
    bool orderable;
  };
  // Only an explicit false for is_available blocks an active product. An inactive one cannot be
  // ordered, even when marked available.
  for (const Case &c : {Case{true, nullptr, true}, Case{true, true, true}, Case{true, false, false},
                        Case{false, true, false}, Case{false, nullptr, false}}) {
    Json json = with(kProduct, "is_active", c.isActive);
    if (!c.isAvailable.is_null()) json["is_available"] = c.isAvailable;
    EXPECT_EQ(Product::fromJson(json).canBeOrdered(), c.orderable) << json.dump();
  }
}

TEST(CategoryReading, TranslationsKeepOnlyNamedObjects) {
  // Only "en" survives. The name is empty in "de", null in "es" and absent in "ar", and "fr" is a
  // text instead of an object; all four are skipped without an error.
  const Category category = Category::fromJson(with(kCategory, "translations", parseJson(R"({
    "en": {"name": "Drinks", "description": "Cold and hot"},
    "de": {"name": ""}, "fr": "Boissons", "es": {"name": null}, "ar": {}})")));
  EXPECT_EQ(category.nameTranslations().size(), 1);
  EXPECT_EQ(category.nameTranslations().value(QStringLiteral("en")), u"Drinks");
  // A list in place of the language map reads as no translations, whatever it contains.
  EXPECT_TRUE(Category::fromJson(with(kCategory, "translations", parseJson(R"([{"name": "x"}])")))
                  .nameTranslations()
                  .isEmpty());
  // Skipping has a limit: a name that is present but neither text nor null fails the whole
  // category.
  EXPECT_THROW(
      Category::fromJson(with(kCategory, "translations", parseJson(R"({"en": {"name": 1}})"))),
      ModelReadError);
  const Category plain = Category::fromJson(kCategory);
  EXPECT_EQ(plain.sort(), 0);
  EXPECT_TRUE(plain.isActive());
  EXPECT_EQ(plain.icon(), u"");
}

}  // namespace
