/*
 * Tests branch administration from the reading of JSON up to the error texts. The plain tests
 * cover list parsing, the limits on slugs, names and addresses, and the reading of branch details.
 * The fixture tests sign in as the owner and use the repository against the test server, checking
 * the exact bodies sent, how a failed reload affects the selected branch and which message a
 * refusal turns into.
 */
#include "core/api/app_error.h"
#include "core/api/error_message.h"
#include "core/i18n/translations.h"
#include "features/branches/branch_rules.h"
#include "features/branches/branches_admin_repository.h"
#include "features/branches/branches_notifier.h"
#include "features/branches/item_list.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/branches/venue_repository.h"
#include "models/print_to.h"
#include "printers.h"
#include "run_task.h"
#include "table_service_fixture.h"

#include <gtest/gtest.h>

using features_testing::TableServiceFixture;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// A missing or null list counts as empty, but a list of the wrong shape throws instead of being
// read in part.
TEST(ItemsOfTest, AbsentListsAreEmptyAndForeignElementsFail) {
  EXPECT_TRUE(itemsOf(Json::parse(R"({})")).isEmpty());
  EXPECT_TRUE(itemsOf(Json::parse(R"({"items": null})")).isEmpty());
  EXPECT_EQ(itemsOf(Json::parse(R"({"items": [{"a": 1}, {"b": 2}]})")).size(), 2);
  // The second text has a valid object before the number, so one foreign element is enough to fail
  // the whole list.
  for (const char *bad : {R"({"items": {}})", R"({"items": [{}, 3]})", R"({"items": [null]})"})
    EXPECT_THROW(itemsOf(Json::parse(bad)), ModelReadError) << bad;
}

TEST(BranchRulesTest, SlugsFollowTheirPattern) {
  const QString forty(40, QLatin1Char('a'));
  // 19 times "a-" plus a final "a" is 39 characters, so one more letter reaches the limit of 40
  // and "-a" goes past it to 41.
  const QString hyphenated = QStringLiteral("a-").repeated(19) + QLatin1Char('a');  // 39
  // "a-" repeated 20 times is exactly 40 long, so its trailing hyphen is what refuses it. The
  // newline cases matter because in many regular expressions "$" also matches just before a final
  // line break.
  for (const QString &bad :
       {QStringLiteral("a--b"), QStringLiteral("-a"), QStringLiteral("a-"), QStringLiteral("a b"),
        QStringLiteral("Ab"), QStringLiteral("ç"), QString(), forty + QLatin1Char('a'),
        QStringLiteral("a-").repeated(20), hyphenated + QStringLiteral("-a"),
        QStringLiteral("main\n"), QStringLiteral("main\nhall")})
    EXPECT_FALSE(branch_rules::isValidSlug(bad)) << bad.toStdString();
  for (const QString &good :
       {QStringLiteral("a"), QStringLiteral("7"), QStringLiteral("main-hall"),
        QStringLiteral("a-b-c"), forty, hyphenated, hyphenated + QLatin1Char('b')})
    EXPECT_TRUE(branch_rules::isValidSlug(good)) << good.toStdString();
  // The text is 122 characters long but passes, since the outer spaces do not count towards the
  // 120 allowed. A name of spaces alone is empty by the same rule.
  EXPECT_TRUE(branch_rules::isValidName(QStringLiteral("  ") + QString(120, QLatin1Char('n'))));
  EXPECT_TRUE(branch_rules::isNameTooLong(QString(121, QLatin1Char('n'))));
  EXPECT_FALSE(branch_rules::isValidName(QStringLiteral("   ")));
  EXPECT_FALSE(branch_rules::isValidAddress(QString(501, QLatin1Char('a'))));
}

class BranchesAdminTest : public TableServiceFixture {
 protected:
  // The base fixture has to be set up first, because signing in needs its server and scope.
  void SetUp() override {
    TableServiceFixture::SetUp();
    signIn("owner@demo.example", "owner-demo-pass");
  }
  BranchesAdminRepository &admin() { return scope.read<BranchesAdminRepository>(); }
};

TEST_F(BranchesAdminTest, SelectionFollowsTheKeptListOfAFailedReload) {
  BranchesNotifier branches(scope.read<VenueRepository>(), nullptr);
  SelectedBranchNotifier selected(branches);
  // The first load runs in the background; selecting before it has finished would have no list to
  // choose from.
  ASSERT_TRUE(waitUntil([&] { return branches.value().hasValue(); }));
  selected.select(QStringLiteral("b-terrace"));
  // Armed before the reload so that this request fails. The two branches loaded earlier remain,
  // and the selection reads b-hall afterwards instead of the b-terrace picked above.
  faults().failNext("GET", QStringLiteral("/branches"), 500, QStringLiteral("server_error"));
  runTask(branches.reload());
  EXPECT_EQ(branches.branches().size(), 2);
  EXPECT_EQ(selected.value(), QStringLiteral("b-hall"));
}

TEST_F(BranchesAdminTest, CreateUpdateDeleteAndTheirErrorTexts) {
  const Result<BranchDetails> created =
      runTask(admin().createBranch(QStringLiteral("roof"), QStringLiteral("Roof"), QString()));
  ASSERT_TRUE(created.isSuccess()) << *created.error();
  // Comparing the dumped text fixes the order of the keys as well as their values, and shows that
  // a blank address is sent as an empty string.
  EXPECT_EQ(log().matching("POST", QStringLiteral("/branches")).back().body.dump(),
            R"({"slug":"roof","name":"Roof","address":""})");
  EXPECT_TRUE(created.value()->isActive());
  EXPECT_TRUE(created.value()->createdAt().has_value());

  // Takes the id the server gave the new branch; the update carries name, address and the active
  // flag together.
  const Result<BranchDetails> paused = runTask(admin().updateBranch(
      created.value()->id(), QStringLiteral("Roof"), QStringLiteral("Top"), false));
  ASSERT_TRUE(paused.isSuccess());
  EXPECT_EQ(log().matching("PATCH", QStringLiteral("/branches/*")).back().body.dump(),
            R"({"name":"Roof","address":"Top","is_active":false})");
  EXPECT_FALSE(paused.value()->isActive());
  const Result<QList<BranchDetails>> listed = runTask(admin().listBranches());
  ASSERT_TRUE(listed.isSuccess());
  // Two branches existed before, and the paused one is still listed for the administrator, which
  // makes three.
  EXPECT_EQ(listed.value()->size(), 3);
  EXPECT_TRUE(runTask(admin().deleteBranch(created.value()->id())).isSuccess());

  const Translations &texts = scope.read<Translations>();
  // The slug belongs to a branch that already exists, so the server refuses it and the
  // branch-specific text is expected.
  const Result<BranchDetails> taken = runTask(
      admin().createBranch(QStringLiteral("main-hall"), QStringLiteral("Again"), QString()));
  ASSERT_NE(taken.error(), nullptr);
  EXPECT_EQ(branchErrorText(*taken.error(), texts),
            texts.text(TextKey(u"branches.errors.slug_taken")));
  // Also a 409, but with a code that has no text of its own for branches, so the general error
  // message is used.
  const AppError other = ApiError{QString(), 409, QStringLiteral("table_occupied")};
  EXPECT_EQ(branchErrorText(other, texts), errorMessage(other, texts));
}

TEST(BranchDetailsTest, ReadsTheFlagAndRefusesAMalformedDate) {
  // With is_active absent the branch counts as active, and a null address becomes an empty
  // optional rather than an empty string.
  const BranchDetails plain = BranchDetails::fromJson(
      Json::parse(R"({"id": "b1", "slug": "s", "name": "N", "address": null})"));
  EXPECT_TRUE(plain.isActive());
  EXPECT_EQ(plain.address(), std::nullopt);
  // A date that is present but unreadable throws; the object above shows that leaving it out is
  // accepted.
  EXPECT_THROW(BranchDetails::fromJson(Json::parse(
                   R"({"id": "b1", "slug": "s", "name": "N", "created_at": "yesterday"})")),
               ModelReadError);
}

}  // namespace
