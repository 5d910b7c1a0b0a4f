/*
 * These tests drive the branch endpoints over the API: creating, listing, changing and deleting,
 * with the answers judged by status, body and error code. The owner's bearer token is used for
 * what should work and the manager's for what should be refused. Each test starts from the
 * branches the fixture provides, so expected list sizes and taken slugs depend on that data. The
 * last test links branches to bills, as an open bill blocks the deletion of its branch.
 */
#include "table_service_fixture.h"

namespace {

class BranchesModuleTest : public TableServiceFixture {
 protected:
  WireAnswer create(const Json &body, const QByteArray &bearer) {
    return api.post(QStringLiteral("/branches"), body, bearer);
  }
  Json listed(const QByteArray &bearer) {
    return api.get(QStringLiteral("/branches"), bearer).body["items"];
  }
};

// Follows one branch through its whole life, so each step relies on the one before: the id from
// the create answer builds the path that is then patched and deleted.
TEST_F(BranchesModuleTest, OwnerAddsChangesAndDeletesABranch) {
  const WireAnswer created =
      create({{"slug", "roof-2"}, {"name", "  Roof  "}, {"address", "   "}}, owner);
  // The checks below read fields out of the body, so a failed create ends the test here and prints
  // the raw answer.
  ASSERT_EQ(created.status, 201) << created.raw.toStdString();
  EXPECT_EQ(created.body["slug"], "roof-2");
  EXPECT_EQ(created.body["name"], "Roof");
  // An address of blanks only is stored as null, whereas the name merely loses its outer blanks.
  EXPECT_TRUE(created.body["address"].is_null());
  EXPECT_TRUE(created.body["is_active"].get<bool>());
  EXPECT_TRUE(created.body["created_at"].is_string());
  const QString path =
      QStringLiteral("/branches/") + QString::fromStdString(created.body["id"].get<std::string>());
  // A new branch is expected at the end of the list.
  EXPECT_EQ(listed(owner).back()["id"], created.body["id"]);

  const WireAnswer changed = api.send(
      "PATCH", path, Json{{"name", "Roof Bar"}, {"address", "Top"}, {"is_active", false}}, owner);
  ASSERT_EQ(changed.status, 200) << changed.raw.toStdString();
  EXPECT_EQ(changed.body["name"], "Roof Bar");
  EXPECT_EQ(changed.body["address"], "Top");
  EXPECT_FALSE(changed.body["is_active"].get<bool>());
  // The patch did not send a slug, and the slug keeps its value.
  EXPECT_EQ(changed.body["slug"], "roof-2");

  EXPECT_EQ(api.send("DELETE", path, std::nullopt, owner).status, 204);
  // Two branches come with the fixture; only the added one is gone.
  EXPECT_EQ(listed(owner).size(), 2u);
  EXPECT_EQ(api.send("DELETE", path, std::nullopt, owner).errorCode(), "branch_not_found");
}

TEST_F(BranchesModuleTest, SlugsNamesAndRightsAreChecked) {
  struct Case {
    Json body;
    const char *code;
  };
  // Forty characters is the longest slug accepted. The table below refuses 41, and the create
  // after the loop accepts exactly 40.
  const std::string longest(40, 'a');
  const Case cases[] = {
      {{{"slug", "a--b"}, {"name", "X"}}, "invalid_slug"},
      {{{"slug", "-a"}, {"name", "X"}}, "invalid_slug"},
      {{{"slug", "a-"}, {"name", "X"}}, "invalid_slug"},
      {{{"slug", longest + "a"}, {"name", "X"}}, "invalid_slug"},
      {{{"slug", "a b"}, {"name", "X"}}, "invalid_slug"},
      {{{"slug", "Abc"}, {"name", "X"}}, "invalid_slug"},
      {{{"slug", "main-hall"}, {"name", "X"}}, "slug_taken"},
      {{{"slug", "ok"}, {"name", "  "}}, "invalid_name"},
      {{{"slug", "ok"}, {"name", std::string(121, 'n')}}, "invalid_name"},
  };
  // The body is printed on failure because several cases share an error code and could not be told
  // apart by it.
  for (const Case &c : cases) EXPECT_EQ(create(c.body, owner).errorCode(), c.code) << c.body.dump();
  EXPECT_EQ(create({{"slug", longest}, {"name", "Forty"}}, owner).status, 201);
  // The lower end of the range: a single character is enough.
  EXPECT_EQ(create({{"slug", "a"}, {"name", "One"}}, owner).status, 201);

  EXPECT_EQ(create({{"slug", "mine"}, {"name", "Mine"}}, manager).errorCode(), "forbidden");
  EXPECT_EQ(api.send("PATCH", QStringLiteral("/branches/b-hall"), Json{{"name", "X"}}, manager)
                .errorCode(),
            "forbidden");
  EXPECT_EQ(
      api.send("DELETE", QStringLiteral("/branches/b-hall"), std::nullopt, manager).errorCode(),
      "forbidden");
}

// The bill on table t-h1 makes b-hall undeletable, while b-terrace, with no bill opened here, can
// go. Its tables then answer with branch_not_found and not with an empty list.
TEST_F(BranchesModuleTest, ABranchWithAnOpenBillStays) {
  openBill(QStringLiteral("t-h1"), {line("p-latte", 1)});
  EXPECT_EQ(api.send("DELETE", QStringLiteral("/branches/b-hall"), std::nullopt, owner).errorCode(),
            "table_occupied");
  EXPECT_EQ(api.send("DELETE", QStringLiteral("/branches/b-terrace"), std::nullopt, owner).status,
            204);
  EXPECT_EQ(api.get(QStringLiteral("/branches/b-terrace/tables"), owner).errorCode(),
            "branch_not_found");
}

}  // namespace
