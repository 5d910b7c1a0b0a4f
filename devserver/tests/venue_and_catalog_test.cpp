/*
 * Reads branches, tables, categories, products and business settings over HTTP and compares them
 * with the seeded data, so a change to the seed has to be matched here. The same request is made
 * as different users to show which branches and actions are open to them. Only the table creation
 * test writes; it also waits for the event that the write announces and reads the list again to
 * see the result.
 */
#include "table_service_fixture.h"

namespace {

class VenueAndCatalogTest : public TableServiceFixture {};

TEST_F(VenueAndCatalogTest, BranchesAreThoseTheUserWorksAt) {
  const Json all = api.get(QStringLiteral("/branches"), owner).body["items"];
  // Stops the test here on a wrong count, because the lines below index into the array.
  ASSERT_EQ(all.size(), 2u);
  // Json is an ordered type, so this equality depends on the order of the keys as well as on their
  // values.
  EXPECT_EQ(all[0], Json({{"id", "b-hall"},
                          {"slug", "main-hall"},
                          {"name", "Main Hall"},
                          {"address", "Moda Caddesi 12, Kadıköy, İstanbul"},
                          {"is_active", true}}));
  const Json mine = api.get(QStringLiteral("/branches"), waiter).body["items"];
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0]["id"], "b-hall");
}

TEST_F(VenueAndCatalogTest, TablesOfABranchWithAreasAndCapacities) {
  const WireAnswer tables = api.get(QStringLiteral("/branches/b-hall/tables"), waiter);
  ASSERT_EQ(tables.status, 200);
  const Json &items = tables.body["items"];
  EXPECT_GE(items.size(), 8u);
  // The set folds repeated area names together, so its size at the end is the number of distinct
  // areas.
  std::set<std::string> areas;
  for (const Json &table : items) {
    EXPECT_EQ(table["branch_id"], "b-hall");
    EXPECT_TRUE(table["capacity"].is_number_integer());
    // No bill is opened in this test, so the tables are expected to come without a session.
    EXPECT_TRUE(table["session"].is_null());
    areas.insert(table["area"].get<std::string>());
  }
  EXPECT_GE(areas.size(), 2u);
  // A branch that exists but is not the waiter's is forbidden, while an unknown one is reported as
  // not found, even to the owner.
  EXPECT_EQ(api.get(QStringLiteral("/branches/b-terrace/tables"), waiter).errorCode(),
            "branch_forbidden");
  EXPECT_EQ(api.get(QStringLiteral("/branches/b-none/tables"), owner).errorCode(),
            "branch_not_found");
}

TEST_F(VenueAndCatalogTest, CreatedTableJoinsTheBranchAndIsAnnounced) {
  // Listening starts before the post, so the event sent while the request is handled cannot be
  // missed.
  EventListener listener(server, api, waiter);
  const WireAnswer created = api.post(QStringLiteral("/branches/b-hall/tables"),
                                      Json{{"name", "Salon 6"}, {"area", "Salon"}}, manager);
  ASSERT_EQ(created.status, 201) << created.raw.toStdString();
  EXPECT_EQ(created.body["name"], "Salon 6");
  EXPECT_EQ(created.body["area"], "Salon");
  // The request left out both capacity and is_active: the first is then null and the table starts
  // out active.
  EXPECT_TRUE(created.body["capacity"].is_null());
  EXPECT_TRUE(created.body["is_active"].get<bool>());
  EXPECT_FALSE(created.body["qr_code"].get<std::string>().empty());
  const Json event = listener.waitFor("table.updated");
  EXPECT_EQ(event["data"]["table_id"], created.body["id"]);
  const Json items = api.get(QStringLiteral("/branches/b-hall/tables"), waiter).body["items"];
  // A new record is appended to the list, so it comes last among the tables of its branch.
  EXPECT_EQ(items.back()["id"], created.body["id"]);

  const QString path = QStringLiteral("/branches/b-hall/tables");
  // Names are compared without regard to case, so this clashes with the "Salon 6" created above.
  EXPECT_EQ(api.post(path, Json{{"name", "salon 6"}}, manager).errorCode(), "table_name_taken");
  // The name is trimmed before its length is checked, which leaves nothing of a single space.
  EXPECT_EQ(api.post(path, Json{{"name", " "}}, manager).errorCode(), "invalid_name");
  EXPECT_EQ(api.post(path, Json{{"name", "X"}, {"capacity", 0}}, manager).errorCode(),
            "invalid_capacity");
  // The waiter belongs to this branch, so it is the missing permission that refuses the request,
  // before its body is read.
  EXPECT_EQ(api.post(path, Json{{"name", "Y"}}, waiter).errorCode(), "forbidden");
}

TEST_F(VenueAndCatalogTest, CategoriesAndBranchProducts) {
  const Json categories = api.get(QStringLiteral("/categories"), waiter).body["items"];
  ASSERT_GE(categories.size(), 5u);
  EXPECT_FALSE(categories[0]["icon"].get<std::string>().empty());
  EXPECT_EQ(categories[0]["translations"]["tr"]["name"], "Kahve");

  // Gives a copy of the matching item, or a null Json when the id is absent; reading a bool out of
  // that null throws and so fails the test.
  auto find = [](const Json &items, const std::string &id) {
    for (const Json &item : items)
      if (item["id"] == id) return item;
    return Json();
  };
  const Json terrace =
      api.get(QStringLiteral("/products?branch_id=b-terrace"), owner).body["items"];
  EXPECT_GE(terrace.size(), 25u);
  EXPECT_FALSE(find(terrace, "p-orange-juice")["is_available"].get<bool>());
  // On the terrace the override of 12500 is the effective price; in the hall, where the override
  // is null, the same product costs 11500.
  EXPECT_EQ(find(terrace, "p-flat-white")["effective_price"], 12500);
  EXPECT_EQ(find(terrace, "p-flat-white")["price_override"], 12500);
  const Json hall = api.get(QStringLiteral("/products?branch_id=b-hall"), owner).body["items"];
  EXPECT_TRUE(find(hall, "p-orange-juice")["is_available"].get<bool>());
  EXPECT_EQ(find(hall, "p-flat-white")["effective_price"], 11500);
  EXPECT_TRUE(find(hall, "p-flat-white")["price_override"].is_null());
  // Without a branch in the query there is no branch price to work out, so the field is left out
  // rather than sent as null.
  const Json plain = api.get(QStringLiteral("/products"), owner).body["items"];
  EXPECT_FALSE(find(plain, "p-latte").contains("effective_price"));
}

TEST_F(VenueAndCatalogTest, BusinessSettingsOfTheCompany) {
  const WireAnswer settings = api.get(QStringLiteral("/settings/business"), waiter);
  ASSERT_EQ(settings.status, 200);
  // A flat list of strings builds a JSON array, so the order of the methods is compared too.
  EXPECT_EQ(settings.body["payments"]["enabled_methods"],
            Json({"cash", "card", "meal_voucher", "on_account"}));
  EXPECT_TRUE(settings.body["payments"]["split_enabled"].get<bool>());
  const Json &bills = settings.body["bills"];
  EXPECT_EQ(bills["auto_writeoff_up_to"], 500);
  EXPECT_EQ(bills["max_writeoff"], 5000);
  EXPECT_EQ(bills["manager_max_discount_pct"], 20);
  EXPECT_EQ(bills["reasons"].size(), 5u);
  // Sent without a bearer, so the request is refused for want of a signed-in user.
  EXPECT_EQ(api.get(QStringLiteral("/settings/business")).errorCode(), "unauthorized");
}

}  // namespace
