/*
 * Checks how the menu is administered: who may list it, how categories and products are put in
 * order, and how one branch sets its own price and availability. The order tests read the current
 * ids, rearrange them, save them with a PUT and read the lists again. Refused orders are then
 * measured against the last one saved. Where an announcement matters, a listener is opened before
 * the write that causes it.
 */
#include "table_service_fixture.h"

namespace {

class MenuAdminModuleTest : public TableServiceFixture {
 protected:
  // Keeps the order of the answer, which is what the order tests compare. It reads as the manager
  // because the product list without a branch is refused to a waiter.
  std::vector<std::string> idsOf(const QString &path) {
    const WireAnswer answer = api.get(path, manager);
    std::vector<std::string> ids;
    for (const Json &item : answer.body["items"]) ids.push_back(item["id"].get<std::string>());
    return ids;
  }
  // Filters the full product list, so the ids come out in the same relative order as there.
  std::vector<std::string> productsOf(const std::string &categoryId) {
    const WireAnswer answer = api.get(QStringLiteral("/products"), manager);
    std::vector<std::string> ids;
    for (const Json &item : answer.body["items"])
      if (item["category_id"] == categoryId) ids.push_back(item["id"].get<std::string>());
    return ids;
  }
  WireAnswer put(const QString &path, const Json &body, const QByteArray &bearer) {
    return api.send("PUT", path, body, bearer);
  }
};

TEST_F(MenuAdminModuleTest, AdministrationListNeedsMenuRights) {
  const WireAnswer plain = api.get(QStringLiteral("/products"), manager);
  ASSERT_EQ(plain.status, 200);
  // Translations come with the list that names no branch. That list needs menu rights, while the
  // list of one branch is open to the waiter.
  EXPECT_TRUE(plain.body["items"][0].contains("translations"));
  EXPECT_EQ(api.get(QStringLiteral("/products"), waiter).errorCode(), "forbidden");
  EXPECT_EQ(api.get(QStringLiteral("/products?branch_id=b-hall"), waiter).status, 200);
  EXPECT_EQ(api.get(QStringLiteral("/categories"), waiter).status, 200);
}

TEST_F(MenuAdminModuleTest, CategoryOrderIsAPermutationAndIsAnnounced) {
  std::vector<std::string> ids = idsOf(QStringLiteral("/categories"));
  ASSERT_GE(ids.size(), 3u);
  std::rotate(ids.begin(), ids.begin() + 1, ids.end());  // the first goes last
  EventListener listener(server, api, waiter);
  const WireAnswer saved = put(QStringLiteral("/categories/order"), Json{{"ids", ids}}, manager);
  ASSERT_EQ(saved.status, 204) << saved.raw.toStdString();
  EXPECT_EQ(idsOf(QStringLiteral("/categories")), ids);
  // The order of categories belongs to no single branch, so the event carries a null branch.
  EXPECT_TRUE(listener.waitFor("catalog.changed")["branch_id"].is_null());

  // With a saved order of b, c, a the bad lists are c, a (one missing), b, c, b (one twice) and b,
  // c, c-none (one unknown). The last two have the right length, so counting the ids would not be
  // enough to refuse them.
  std::vector<std::string> missing(ids.begin() + 1, ids.end());
  std::vector<std::string> twice = ids;
  twice.back() = twice.front();
  std::vector<std::string> unknown = ids;
  unknown.back() = "c-none";
  for (const Json &bad : {Json(missing), Json(twice), Json(unknown), Json::array({1, 2})})
    EXPECT_EQ(put(QStringLiteral("/categories/order"), Json{{"ids", bad}}, manager).errorCode(),
              "invalid_order")
        << bad.dump();
  EXPECT_EQ(idsOf(QStringLiteral("/categories")), ids);  // refusals change nothing
  EXPECT_EQ(put(QStringLiteral("/categories/order"), Json{{"ids", ids}}, waiter).errorCode(),
            "forbidden");
}

TEST_F(MenuAdminModuleTest, ProductOrderStaysWithinItsCategory) {
  const std::string category = idsOf(QStringLiteral("/categories")).front();
  std::vector<std::string> ids = productsOf(category);
  ASSERT_GE(ids.size(), 2u);
  // Taken before the save, as the places to compare the other products against.
  const std::vector<std::string> everyBefore = idsOf(QStringLiteral("/products"));
  // Reversing two or more different ids always changes their order, so a save that did nothing
  // would fail the comparison below.
  std::reverse(ids.begin(), ids.end());
  const QString path =
      QStringLiteral("/categories/%1/products/order").arg(QString::fromStdString(category));
  ASSERT_EQ(put(path, Json{{"ids", ids}}, manager).status, 204);
  EXPECT_EQ(productsOf(category), ids);
  // The other categories' products keep their places.
  const std::vector<std::string> everyAfter = idsOf(QStringLiteral("/products"));
  ASSERT_EQ(everyAfter.size(), everyBefore.size());
  // Compares place by place and passes over the reordered category. If the full list is x1, x2, y1
  // and x is reversed, it becomes x2, x1, y1, and y1 must still be at index 2. The sizes were
  // asserted equal first, so the index is valid in both lists.
  for (size_t i = 0; i < everyBefore.size(); ++i) {
    if (std::find(ids.begin(), ids.end(), everyBefore[i]) == ids.end()) {
      EXPECT_EQ(everyAfter[i], everyBefore[i]);
    }
  }

  // Needs a last category that differs from the first and has a product, since front() on an empty
  // list is undefined.
  const std::string other = idsOf(QStringLiteral("/categories")).back();
  ids.push_back(productsOf(other).front());  // a product of another category
  EXPECT_EQ(put(path, Json{{"ids", ids}}, manager).errorCode(), "invalid_order");
  // For an unknown category the answer names the category and does not complain about the list.
  EXPECT_EQ(put(QStringLiteral("/categories/c-none/products/order"), Json{{"ids", Json::array()}},
                manager)
                .errorCode(),
            "category_not_found");
}

}  // namespace

namespace {

class BranchOfferTest : public TableServiceFixture {};

TEST_F(BranchOfferTest, PriceAndAvailabilityOfOneBranch) {
  const QString path = QStringLiteral("/branches/b-hall/products/p-latte");
  EventListener listener(server, api, waiter);
  WireAnswer set = api.send("PUT", path, Json{{"price_override", 12000}}, manager);
  ASSERT_EQ(set.status, 200) << set.raw.toStdString();
  // The effective price follows the override while there is one.
  EXPECT_EQ(set.body["effective_price"], 12000);
  EXPECT_EQ(set.body["price_override"], 12000);
  listener.waitFor("catalog.changed");
  const WireAnswer off = api.send("PUT", path, Json{{"is_available", false}}, manager);
  EXPECT_FALSE(off.body["is_available"].get<bool>());
  EXPECT_EQ(off.body["price_override"], 12000);  // what the body leaves out stays
  EXPECT_EQ(listener.waitFor("product.availability_changed")["branch_id"], "b-hall");
  // Leaving price_override out means "keep it", so removing it takes a flag of its own. The
  // effective price then falls back to the product's price.
  const WireAnswer cleared = api.send("PUT", path, Json{{"clear_price", true}}, manager);
  EXPECT_TRUE(cleared.body["price_override"].is_null());
  EXPECT_EQ(cleared.body["effective_price"], kLatte);
  // The other branch is untouched.
  const WireAnswer terrace = api.get(QStringLiteral("/products?branch_id=b-terrace"), owner);
  // The hall's latte was switched off above and not switched on again, so a flag shared between
  // branches would show up here.
  for (const Json &item : terrace.body["items"]) {
    if (item["id"] == "p-latte") {
      EXPECT_TRUE(item["is_available"].get<bool>());
    }
  }

  // A price must be a whole number and not negative; 1.5 is refused rather than rounded.
  EXPECT_EQ(api.send("PUT", path, Json{{"price_override", -1}}, manager).errorCode(),
            "invalid_price");
  EXPECT_EQ(api.send("PUT", path, Json{{"price_override", 1.5}}, manager).errorCode(),
            "invalid_price");
  // The waiter may read the branch's products but not change what it offers.
  EXPECT_EQ(api.send("PUT", path, Json{{"is_available", false}}, waiter).errorCode(), "forbidden");
  EXPECT_EQ(api.send("PUT", QStringLiteral("/branches/b-hall/products/p-none"),
                     Json{{"is_available", false}}, manager)
                .errorCode(),
            "product_not_found");
}

}  // namespace
