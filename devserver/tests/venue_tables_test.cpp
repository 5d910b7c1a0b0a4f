/*
 * Exercises changing, deleting and reordering tables and renewing their QR tokens, through HTTP
 * and with the events the writes announce. Steps within a test build on one another: a table
 * renamed or removed by one request is what the next request meets. Refused requests are mixed in,
 * and the list is read again after the refused orders to show that they left it alone.
 */
#include "table_service_fixture.h"

namespace {

class VenueTablesTest : public TableServiceFixture {
 protected:
  // Gives the ids in the order the server lists them. The owner asks, since the waiter is refused
  // this branch.
  std::vector<std::string> terraceIds() {
    std::vector<std::string> ids;
    // The answer is kept in a variable because the loop walks a reference into its body; looping
    // over a temporary's body would leave that reference dangling.
    const WireAnswer tables = api.get(QStringLiteral("/branches/b-terrace/tables"), owner);
    for (const Json &table : tables.body["items"]) ids.push_back(table["id"].get<std::string>());
    return ids;
  }
};

TEST_F(VenueTablesTest, UpdateKeepsTheCapacityUnlessSentClearsItOnNullAndIsAnnounced) {
  EventListener listener(server, api, waiter);
  const QString path = QStringLiteral("/tables/t-h1");
  const WireAnswer first = api.send(
      "PATCH", path,
      Json{{"name", " Corner 1 "}, {"area", "Window"}, {"capacity", 6}, {"is_active", false}},
      manager);
  ASSERT_EQ(first.status, 200) << first.raw.toStdString();
  EXPECT_EQ(first.body["name"], "Corner 1");
  EXPECT_EQ(first.body["capacity"], 6);
  EXPECT_FALSE(first.body["is_active"].get<bool>());
  EXPECT_EQ(listener.waitFor("table.updated")["data"]["table_id"], "t-h1");

  // There is no capacity key here, so the 6 stays, while the empty area is a value that was sent
  // and replaces "Window".
  const WireAnswer second = api.send(
      "PATCH", path, Json{{"name", "Corner 1"}, {"area", ""}, {"is_active", true}}, manager);
  EXPECT_EQ(second.body["capacity"], 6);
  EXPECT_EQ(second.body["area"], "");
  // An explicit null clears the capacity, which is how a client tells "no capacity" from "leave it
  // as it is".
  const WireAnswer cleared =
      api.send("PATCH", path, Json{{"name", "Corner 1"}, {"capacity", nullptr}}, manager);
  ASSERT_EQ(cleared.status, 200) << cleared.raw.toStdString();
  EXPECT_TRUE(cleared.body["capacity"].is_null());

  // These fall on both sides of the range 1 to 100, and 12.5 lies within it but is not whole.
  for (const Json &capacity : {Json(0), Json(101), Json(-5), Json(12.5)})
    EXPECT_EQ(
        api.send("PATCH", path, Json{{"name", "W"}, {"capacity", capacity}}, manager).errorCode(),
        "invalid_capacity")
        << capacity.dump();
  // 100 is the highest capacity accepted. This request also renames the table to "W".
  EXPECT_EQ(api.send("PATCH", path, Json{{"name", "W"}, {"capacity", 100}}, manager).status, 200);
  EXPECT_EQ(api.send("PATCH", path, Json{{"name", "Salon 2"}}, manager).errorCode(),
            "table_name_taken");
  // "W" is the table's own name by now and would be no clash; the missing permission is what
  // refuses this.
  EXPECT_EQ(api.send("PATCH", path, Json{{"name", "W"}}, waiter).errorCode(), "forbidden");
  EXPECT_EQ(
      api.send("PATCH", QStringLiteral("/tables/t-none"), Json{{"name", "W"}}, manager).errorCode(),
      "table_not_found");
}

TEST_F(VenueTablesTest, RotationGivesANewTokenAndDeletionNeedsAFreeTable) {
  // The second table listed has to be t-h2, the one rotated below, or the two tokens compared
  // would belong to different tables.
  const std::string before = api.get(QStringLiteral("/branches/b-hall/tables"), owner)
                                 .body["items"][1]["qr_code"]
                                 .get<std::string>();
  const WireAnswer rotated = api.post(QStringLiteral("/tables/t-h2/qr"), std::nullopt, manager);
  ASSERT_EQ(rotated.status, 200) << rotated.raw.toStdString();
  EXPECT_EQ(rotated.body["id"], "t-h2");
  EXPECT_NE(rotated.body["qr_code"].get<std::string>(), before);

  // The open bill is what makes t-h3 occupied; t-h4 stays free for the deletion below.
  openBill(QStringLiteral("t-h3"), {line("p-latte", 1)});
  EXPECT_EQ(api.send("DELETE", QStringLiteral("/tables/t-h3"), std::nullopt, manager).errorCode(),
            "table_occupied");
  EXPECT_EQ(api.send("DELETE", QStringLiteral("/tables/t-h4"), std::nullopt, waiter).errorCode(),
            "forbidden");
  // Started only now, after the rotation of t-h2 has announced its own "table.updated", so the
  // event awaited below is the one for the deletion.
  EventListener listener(server, api, waiter);
  EXPECT_EQ(api.send("DELETE", QStringLiteral("/tables/t-h4"), std::nullopt, manager).status, 204);
  EXPECT_EQ(listener.waitFor("table.updated")["data"]["table_id"], "t-h4");
  EXPECT_EQ(api.send("DELETE", QStringLiteral("/tables/t-h4"), std::nullopt, manager).errorCode(),
            "table_not_found");
}

TEST_F(VenueTablesTest, OrderMustBeAPermutationOfTheBranchTables) {
  const QString path = QStringLiteral("/branches/b-terrace/tables/order");
  std::vector<std::string> ids = terraceIds();
  // The refused orders below index up to ids[3], so a shorter list must stop the test here.
  ASSERT_EQ(ids.size(), 4u);
  // Moves the first id to the end: a, b, c, d becomes b, c, d, a, so the position of every table
  // changes.
  std::rotate(ids.begin(), ids.begin() + 1, ids.end());
  EXPECT_EQ(api.send("PUT", path, Json{{"ids", ids}}, owner).status, 204);
  EXPECT_EQ(terraceIds(), ids);
  // The other branch's list is untouched by it.
  EXPECT_EQ(api.get(QStringLiteral("/branches/b-hall/tables"), owner).body["items"][0]["id"],
            "t-h1");

  // In turn: one id short, the right count with a repeat, the right count with a table of the
  // other branch, and one id too many. The second and third show that comparing counts alone is
  // not enough.
  const std::vector<std::vector<std::string>> refused = {
      {ids[0], ids[1], ids[2]},
      {ids[0], ids[1], ids[2], ids[2]},
      {ids[0], ids[1], ids[2], "t-h1"},
      {ids[0], ids[1], ids[2], ids[3], "t-g9"},
  };
  for (const auto &order : refused)
    EXPECT_EQ(api.send("PUT", path, Json{{"ids", order}}, owner).errorCode(), "invalid_order");
  // The order set earlier still stands, so none of the refused requests was applied in part.
  EXPECT_EQ(terraceIds(), ids);
  // These ids belong to the terrace, yet the answer is "forbidden", because the permission is
  // checked before the ids are looked at.
  EXPECT_EQ(
      api.send("PUT", QStringLiteral("/branches/b-hall/tables/order"), Json{{"ids", ids}}, waiter)
          .errorCode(),
      "forbidden");
}

}  // namespace
