/*
 * Tests listing, replying to, hiding and announcing guest reviews. The seeded reviews are cleared
 * before each test, so the expected counts and averages follow from what the test adds itself.
 * Reviews are added straight through the server object, while the list, replies and hiding go
 * through the HTTP API, as the manager unless another token is given. The last two tests cover the
 * other ways in: the test control, which also sends an event, and the demo seed, which a reset
 * brings back.
 */
#include "table_service_fixture.h"

#include <QUrl>

namespace {

class ReviewsModuleTest : public TableServiceFixture {
 protected:
  void SetUp() override {
    TableServiceFixture::SetUp();
    // The store is addressed by the tenant's id here, but by its slug "demo" in add. Both branches
    // are emptied, which the terrace test below relies on.
    server.reviews().of(QStringLiteral("t-demo")).clear();
  }
  // Without a product the review is about the café itself. A refused review yields an empty id, so
  // a later request with it fails in the test that uses it.
  QString add(int rating, std::optional<QString> product = std::nullopt,
              const QString &branch = QStringLiteral("b-hall")) {
    GuestReviewInput input;
    input.branchId = branch;
    input.productId = std::move(product);
    input.rating = rating;
    input.comment = QStringLiteral("Comment %1").arg(rating);
    return server.reviews().addGuestReview(QStringLiteral("demo"), input).value_or(QString());
  }
  WireAnswer page(const QString &query, const QByteArray &bearer = {}) {
    return api.get(QStringLiteral("/branches/b-hall/reviews?") + query,
                   bearer.isEmpty() ? manager : bearer);
  }
  // Keeps the order of the answer, so comparing the result checks the sorting as well as the
  // contents.
  static std::vector<std::string> ids(const WireAnswer &answer) {
    std::vector<std::string> found;
    for (const Json &item : answer.body["items"]) found.push_back(item["id"]);
    return found;
  }
  WireAnswer replyTo(const QString &id, const Json &body, const QByteArray &bearer = {}) {
    return api.send("PUT", QStringLiteral("/reviews/%1/reply").arg(id), body,
                    bearer.isEmpty() ? manager : bearer);
  }
  WireAnswer hide(const QString &id, const Json &body) {
    return api.send("PATCH", QStringLiteral("/reviews/%1").arg(id), body, manager);
  }
};

TEST_F(ReviewsModuleTest, EachFilterNarrowsTheListButTheSummaryFollowsOnlyTheTarget) {
  // Reviews are added oldest first, so the expected lists below read in reverse.
  const QString cafe5 = add(5), cafe3 = add(3), latte4 = add(4, QStringLiteral("p-latte"));
  const QString latte2 = add(2, QStringLiteral("p-latte"));
  const QString burger5 = add(5, QStringLiteral("p-burger"));
  add(1, std::nullopt, QStringLiteral("b-terrace"));  // another branch counts nowhere
  ASSERT_EQ(hide(cafe3, {{"hidden", true}}).status, 200);

  const auto s = [](const QString &id) { return id.toStdString(); };
  struct Case {
    QString query;
    std::vector<std::string> items;  // newest first
    int count;
    double average;
  };
  // The summary covers all reviews of the chosen target, hidden ones included: 5, 3, 4, 2 and 5
  // make 19 / 5 = 3.8. The target and product_id filters change it, so the café alone gives (5 +
  // 3) / 2 = 4.0 and the latte (4 + 2) / 2 = 3.0. The rating, status and limit filters shorten the
  // list but leave count and average alone.
  const Case cases[] = {
      {"limit=20", {s(burger5), s(latte2), s(latte4), s(cafe3), s(cafe5)}, 5, 3.8},
      {"limit=20&target=cafe", {s(cafe3), s(cafe5)}, 2, 4.0},
      {"limit=20&product_id=p-latte", {s(latte2), s(latte4)}, 2, 3.0},
      {"limit=20&rating=5", {s(burger5), s(cafe5)}, 5, 3.8},
      {"limit=20&status=hidden", {s(cafe3)}, 5, 3.8},
      {"limit=20&status=visible&target=cafe", {s(cafe5)}, 2, 4.0},
      {"limit=2", {s(burger5), s(latte2)}, 5, 3.8},
  };
  for (const Case &c : cases) {
    const WireAnswer answer = page(c.query);
    ASSERT_EQ(answer.status, 200) << c.query.toStdString() << answer.raw.toStdString();
    EXPECT_EQ(ids(answer), c.items) << c.query.toStdString();
    const Json &summary = answer.body["summary"];
    EXPECT_EQ(summary["count"], c.count) << c.query.toStdString();
    EXPECT_DOUBLE_EQ(summary["average"].get<double>(), c.average) << c.query.toStdString();
  }
  // The summary is copied because the answer is a temporary; a reference into it would dangle
  // after this statement.
  const Json summary = page("limit=20").body["summary"];
  EXPECT_EQ(summary["hidden_count"], 1);
  // The distribution names all five ratings, with zero where there are none. The terrace's single
  // star must not show up under "1".
  EXPECT_EQ(summary["distribution"], Json::parse(R"({"1": 0, "2": 1, "3": 1, "4": 1, "5": 2})"));
  const Json none = page("limit=20&product_id=p-tea").body;
  EXPECT_TRUE(none["items"].empty());
  // With no reviews the average is a plain 0, so there is no division by the count and a client
  // needs no null case.
  EXPECT_EQ(none["summary"]["average"], 0);
  EXPECT_EQ(none["summary"]["distribution"]["5"], 0);
}

TEST_F(ReviewsModuleTest, TheBeforeCursorPagesWithoutSkipsOrRepeats) {
  for (int i = 0; i < 25; ++i) add(1 + i % 5);
  const WireAnswer first = page("limit=20");
  ASSERT_EQ(first.body["items"].size(), 20u);
  // The cursor is the creation time of the last item shown, and the next page holds what is older.
  // Two reviews with the same time at the page border would break this, so creation times must
  // differ even when reviews are added in a tight loop.
  const std::string cursor = first.body["items"][19]["created_at"];
  const WireAnswer second =
      page(QStringLiteral("limit=20&before=") +
           QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(cursor))));
  ASSERT_EQ(second.status, 200) << second.raw.toStdString();
  ASSERT_EQ(second.body["items"].size(), 5u);
  // The set drops repeats, so 20 + 5 items giving 25 different ids proves that the pages neither
  // overlap nor leave a gap.
  std::set<std::string> seen;
  for (const auto &id : ids(first)) seen.insert(id);
  for (const auto &id : ids(second)) seen.insert(id);
  EXPECT_EQ(seen.size(), 25u);
}

TEST_F(ReviewsModuleTest, BadQueriesAndMissingRightsAreRefused) {
  struct Case {
    QString query;
    int status;
    const char *code;
  };
  // The limits 0 and 101 lie just outside the accepted range; 100 is used successfully by the seed
  // test.
  const Case cases[] = {
      {"limit=0", 422, "invalid_limit"},      {"limit=101", 422, "invalid_limit"},
      {"rating=6", 422, "invalid_rating"},    {"status=gone", 422, "invalid_status"},
      {"target=menu", 422, "invalid_target"}, {"before=yesterday", 422, "invalid_before"}};
  for (const Case &c : cases) {
    const WireAnswer answer = page(c.query);
    EXPECT_EQ(answer.status, c.status) << c.query.toStdString();
    EXPECT_EQ(answer.errorCode(), c.code) << c.query.toStdString();
  }
  const WireAnswer waiterList = page("limit=20", waiter);
  EXPECT_EQ(waiterList.status, 403);
  EXPECT_EQ(waiterList.body["error"]["details"]["permission"], "reviews");
  const QString id = add(4);
  EXPECT_EQ(replyTo(id, {{"text", "Hi"}}, waiter).status, 403);
  // Sent as the manager, who has the right, so the unknown id is what gets refused.
  EXPECT_EQ(replyTo(QStringLiteral("rv-none"), {{"text", "Hi"}}).errorCode(), "review_not_found");
}

TEST_F(ReviewsModuleTest, RepliesAreTrimmedBoundedAndRemovedByAnEmptyText) {
  const QString id = add(4);
  const WireAnswer saved = replyTo(id, {{"text", "  Thank you!\n"}});
  ASSERT_EQ(saved.status, 200) << saved.raw.toStdString();
  EXPECT_EQ(saved.body["reply"]["text"], "Thank you!");
  EXPECT_TRUE(saved.body["reply"]["created_at"].is_string());
  EXPECT_EQ(saved.body["replied_by_name"], "Mehmet Manager");

  // A thousand characters, some outside the basic plane, fit; one more does not.
  const std::string longest = std::string(996, 'a') + "\U0001F600\U0001F600\U0001F600\U0001F600";
  EXPECT_EQ(replyTo(id, {{"text", longest}}).status, 200);
  const WireAnswer tooLong = replyTo(id, {{"text", longest + "b"}});
  EXPECT_EQ(tooLong.status, 422);
  EXPECT_EQ(tooLong.errorCode(), "reply_too_long");
  EXPECT_EQ(replyTo(id, {{"text", 5}}).errorCode(), "invalid_type");

  // The text is trimmed before it is looked at, so blanks alone delete the reply, and the author's
  // name goes with it. The list is read afterwards to show that the removal was stored and not
  // only answered.
  const WireAnswer removed = replyTo(id, {{"text", "   "}});
  ASSERT_EQ(removed.status, 200);
  EXPECT_TRUE(removed.body["reply"].is_null());
  EXPECT_TRUE(removed.body["replied_by_name"].is_null());
  EXPECT_TRUE(page("limit=1").body["items"][0]["reply"].is_null());
}

TEST_F(ReviewsModuleTest, HidingSetsTheStatusAndTimeAndShowingClearsThem) {
  const QString id = add(2);
  const WireAnswer hidden = hide(id, {{"hidden", true}});
  ASSERT_EQ(hidden.status, 200);
  EXPECT_EQ(hidden.body["status"], "hidden");
  EXPECT_TRUE(hidden.body["hidden_at"].is_string());
  EXPECT_EQ(page("limit=20").body["summary"]["hidden_count"], 1);
  const WireAnswer shown = hide(id, {{"hidden", false}});
  EXPECT_EQ(shown.body["status"], "visible");
  EXPECT_TRUE(shown.body["hidden_at"].is_null());
  EXPECT_EQ(hide(id, {{"hidden", "yes"}}).errorCode(), "invalid_type");
  // Json::object() sends an empty object; a default Json would be null. A missing key and a value
  // of the wrong type have separate error codes.
  EXPECT_EQ(hide(id, Json::object()).errorCode(), "hidden_required");
}

TEST_F(ReviewsModuleTest, TheTestControlAddsAGuestReviewAndAnnouncesIt) {
  // The listener must exist before the review is posted, or the event could pass before anyone is
  // listening.
  EventListener listener(server, api, manager);
  WireClient control(server.baseUrl());
  const WireAnswer added = control.post("/__test/reviews", Json{{"tenant", "demo"},
                                                                {"branch_id", "b-terrace"},
                                                                {"product_id", "p-tea"},
                                                                {"rating", 3},
                                                                {"nickname", "Guest"},
                                                                {"table_name", "Garden 1"},
                                                                {"comment", "Fine"}});
  ASSERT_EQ(added.status, 200) << added.raw.toStdString();
  const Json event = listener.waitFor("review.created");
  EXPECT_EQ(event["branch_id"], "b-terrace");
  EXPECT_EQ(event["data"]["review_id"], added.body["id"]);
  const WireAnswer list = api.get(QStringLiteral("/branches/b-terrace/reviews"), manager);
  ASSERT_EQ(list.body["items"].size(), 1u);
  EXPECT_EQ(list.body["items"][0]["table_name"], "Garden 1");
  EXPECT_EQ(list.body["items"][0]["status"], "visible");
  EXPECT_EQ(
      control.post("/__test/reviews", Json{{"tenant", "demo"}, {"branch_id", "b-nowhere"}}).status,
      400);
}

TEST_F(ReviewsModuleTest, TheDemoSeedHasReviewsOfBothBranchesWithRepliesAndHiddenOnes) {
  // SetUp emptied the reviews, so the reset is needed to get the seeded ones back. The owner then
  // signs in again for a token that belongs to the fresh state.
  server.reset();
  const QByteArray owner2 = signIn("owner@demo.example", "owner-demo-pass").access;
  const Json hall = api.get(QStringLiteral("/branches/b-hall/reviews?limit=100"), owner2).body;
  EXPECT_GT(hall["items"].size(), 20u);  // more than one page
  EXPECT_GT(hall["summary"]["hidden_count"].get<int>(), 0);
  bool replied = false;
  // Reading a const Json with [] requires the key to exist, so a review without a reply must still
  // carry "reply" as null.
  for (const Json &item : hall["items"]) replied = replied || item["reply"].is_object();
  EXPECT_TRUE(replied);
  EXPECT_FALSE(
      api.get(QStringLiteral("/branches/b-terrace/reviews"), owner2).body["items"].empty());
}

}  // namespace
