/*
 * Drives the product and category endpoints over HTTP as a manager and checks the answers, the
 * error codes and the stored data. Each life-cycle test creates a record, takes the id the server
 * gave it and builds the PATCH and DELETE path from that id, so the creation has to succeed before
 * later steps mean anything. The refusal test also looks into the server's own data through
 * demo(), to show that a refused write left nothing behind.
 */
#include "table_service_fixture.h"

namespace {

class MenuItemsModuleTest : public TableServiceFixture {
 protected:
  // The defaults make a valid body, so a case can spoil one argument and the refusal is down to
  // that alone.
  Json productBody(const char *name, qint64 price, const char *categoryId = "c-coffee") {
    return {{"category_id", categoryId},  {"name", name},     {"price", price}, {"description", ""},
            {"allergens", Json::array()}, {"is_active", true}};
  }
  // The listed item of the id; null when the list does not hold it.
  Json listed(const QString &path, const std::string &id) {
    // The path may carry a query, such as a branch id, which adds fields like the effective price
    // to the items.
    const WireAnswer answer = api.get(path, manager);
    for (const Json &item : answer.body["items"])
      if (item["id"] == id) return item;
    // Becomes a JSON null. Indexing it by key, as the price check below does, gives null again
    // instead of throwing, so a missing item shows up as a failed comparison.
    return nullptr;
  }
};

TEST_F(MenuItemsModuleTest, ProductIsCreatedChangedAndDeletedWithAnEventEachTime) {
  // Opened before the first write, so the event of the creation cannot slip by. It listens as the
  // waiter while the manager writes.
  EventListener listener(server, api, waiter);
  Json body = productBody("  Mocha ", 12550);
  // "Milk" repeats "milk" in another case: three go in, two come out, and the first spelling is
  // kept.
  body["allergens"] = {"milk", "Milk", "nuts"};
  // The translated name is trimmed like the main one, and its empty description is dropped rather
  // than stored as an empty text.
  body["translations"] = {{"en", {{"name", " Mocha "}, {"description", ""}}}};
  const WireAnswer created = api.post(QStringLiteral("/products"), body, manager);
  ASSERT_EQ(created.status, 201) << created.raw.toStdString();
  const std::string id = created.body["id"].get<std::string>();
  EXPECT_EQ(created.body["name"], "Mocha");
  EXPECT_EQ(created.body["allergens"], Json({"milk", "nuts"}));
  EXPECT_EQ(created.body["translations"], Json({{"en", {{"name", "Mocha"}}}}));
  listener.waitFor("catalog.changed");
  // The new product has no price of its own in the branch, so the effective price is the plain
  // 12550.
  EXPECT_EQ(listed(QStringLiteral("/products?branch_id=b-hall"), id)["effective_price"], 12550);

  const QString path = QStringLiteral("/products/") + QString::fromStdString(id);
  // A price of 0 is the lowest allowed; -1 is refused in the next test.
  const WireAnswer changed =
      api.send("PATCH", path, Json{{"name", "Mocha grande"}, {"price", 0}}, manager);
  ASSERT_EQ(changed.status, 200) << changed.raw.toStdString();
  EXPECT_EQ(changed.body["price"], 0);
  EXPECT_EQ(changed.body["category_id"], "c-coffee");  // what the body leaves out stays
  // One event from the creation and one from the change.
  EXPECT_EQ(listener.events("catalog.changed").size(), 2u);

  ASSERT_EQ(api.send("DELETE", path, std::nullopt, manager).status, 204);
  EXPECT_TRUE(listed(QStringLiteral("/products"), id).is_null());
  // Deleting is not repeatable: the first call answers 204, a second one finds no product.
  EXPECT_EQ(api.send("DELETE", path, std::nullopt, manager).errorCode(), "product_not_found");
}

TEST_F(MenuItemsModuleTest, ProductWritesAreRefusedByTheirRules) {
  struct Case {
    Json body;
    const char *code;
  };
  // A name of blanks is refused like an empty one, so trimming comes before the check. The
  // 121-character text is a temporary, which is fine because the body copies it before the
  // statement ends.
  const std::vector<Case> cases = {
      {productBody("", 100), "invalid_name"},
      {productBody("   ", 100), "invalid_name"},
      {productBody(std::string(121, 'x').c_str(), 100), "invalid_name"},
      {productBody("Tea", -1), "invalid_price"},
      {productBody("Tea", 100, "c-none"), "category_not_found"},
      {{{"name", "Tea"}, {"category_id", "c-coffee"}}, "invalid_price"},  // a new one names it
  };
  // Compared after all the refusals, so a single product let through by any of them would show.
  const size_t before = demo().products.size();
  for (const Case &c : cases)
    EXPECT_EQ(api.post(QStringLiteral("/products"), c.body, manager).errorCode(), c.code)
        << c.body.dump();
  // The helper takes a whole number and would cut 1.5 down to 1, so the fraction is put into the
  // JSON directly.
  Json fraction = productBody("Tea", 0);
  fraction["price"] = 1.5;
  EXPECT_EQ(api.post(QStringLiteral("/products"), fraction, manager).errorCode(), "invalid_price");
  // The body is valid here, which leaves the waiter's rights as the only ground for refusal.
  EXPECT_EQ(api.post(QStringLiteral("/products"), productBody("Tea", 100), waiter).errorCode(),
            "forbidden");
  EXPECT_EQ(demo().products.size(), before);
  // A refused change leaves the product as it was.
  const QString name = demo().product(QStringLiteral("p-latte"))->name;
  // The name is fine and the price is not. Were fields written one by one as they are checked, the
  // new name would stay behind after the refusal.
  EXPECT_EQ(api.send("PATCH", QStringLiteral("/products/p-latte"),
                     Json{{"name", "Latte 2"}, {"price", -5}}, manager)
                .errorCode(),
            "invalid_price");
  EXPECT_EQ(demo().product(QStringLiteral("p-latte"))->name, name);
}

TEST_F(MenuItemsModuleTest, CategoryKeepsItsStationAndIsDeletedOnlyWhenEmpty) {
  const WireAnswer created = api.post(QStringLiteral("/categories"),
                                      Json{{"name", "Wine"},
                                           {"icon", "🍷"},
                                           {"station", "bar"},
                                           {"is_active", true},
                                           {"translations", Json::object()}},
                                      manager);
  ASSERT_EQ(created.status, 201) << created.raw.toStdString();
  EXPECT_EQ(created.body["station"], "bar");
  const std::string id = created.body["id"].get<std::string>();
  const QString path = QStringLiteral("/categories/") + QString::fromStdString(id);
  // The last of the list, and without "station" a change keeps it.
  EXPECT_EQ(api.get(QStringLiteral("/categories"), manager).body["items"].back()["id"], id);
  // The answer to a change holds the whole category, so the kept station can be read from it.
  EXPECT_EQ(api.send("PATCH", path, Json{{"name", "Wines"}}, manager).body["station"], "bar");
  // The station must be one the server knows; any other text is refused, not stored.
  EXPECT_EQ(api.send("PATCH", path, Json{{"station", "grill"}}, manager).errorCode(),
            "invalid_station");
  EXPECT_EQ(api.post(QStringLiteral("/categories"), Json{{"name", ""}}, manager).errorCode(),
            "invalid_name");

  // Description, allergens and the active flag are left out and the product is still created, so
  // only the fields sent here are needed.
  const WireAnswer product =
      api.post(QStringLiteral("/products"),
               Json{{"category_id", id}, {"name", "Rosé"}, {"price", 9000}}, manager);
  ASSERT_EQ(product.status, 201);
  EXPECT_EQ(api.send("DELETE", path, std::nullopt, manager).errorCode(), "category_not_empty");
  // The answer is not checked here; the 204 expected next depends on the category being empty by
  // then.
  api.send(
      "DELETE",
      QStringLiteral("/products/") + QString::fromStdString(product.body["id"].get<std::string>()),
      std::nullopt, manager);
  EXPECT_EQ(api.send("DELETE", path, std::nullopt, manager).status, 204);
  EXPECT_EQ(api.send("DELETE", path, std::nullopt, manager).errorCode(), "category_not_found");
}

}  // namespace
