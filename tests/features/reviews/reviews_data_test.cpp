/*
 * Checks how reviews are parsed, listed and changed, from plain JSON up to a notifier that talks
 * to the fixture's server. The first three tests use model values alone; the others put records
 * into the server, let the notifier load them, then compare the shown list with the logged
 * requests. A fault or delay is registered before the call it should hit, and the log is emptied
 * before a step whose requests are counted. A task kept in a variable lets a test look at the
 * state between a change and the server's answer.
 */
#include "core/auth/current_user_notifier.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/history/history_repository.h"
#include "features/menu/menu_admin_repository.h"
#include "features/reviews/product_names_notifier.h"
#include "features/reviews/reviews_notifier.h"
#include "models/model_read_error.h"
#include "printers.h"
#include "request_log.h"
#include "reviews_fixture.h"
#include "run_task.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

using reviews_testing::ReviewsFixture;
using testing_support::runTask;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

// Starts from the two keys a review cannot do without and lays the extra object over them. Keys in
// extra win, so a test can also replace created_at with a bad value.
Json reviewJson(const char *extra) {
  Json json = Json::parse(R"({"id": "r1", "created_at": "2026-03-01T10:00:00Z"})");
  json.update(Json::parse(extra));
  return json;
}

TEST(ReviewReading, TakesDefaultsAndLenientFieldsAndRefusesMissingKeys) {
  // With id and created_at alone, everything else falls back: rating 0, visible, an empty table
  // name, and no product, reply or hiding time.
  const Review bare = Review::fromJson(reviewJson("{}"));
  EXPECT_EQ(bare.productId(), std::nullopt);
  EXPECT_EQ(bare.rating(), 0);
  EXPECT_EQ(bare.status(), ReviewStatus::visible);
  EXPECT_EQ(bare.reply(), std::nullopt);
  EXPECT_EQ(bare.hiddenAt(), std::nullopt);
  EXPECT_EQ(bare.tableName(), "");

  const Review full = Review::fromJson(reviewJson(R"({"product_id": "p1", "rating": 4.9,
      "status": "hidden", "hidden_at": "2026-03-02T08:00:00Z", "replied_by_name": "Mehmet",
      "reply": {"text": "Thanks", "created_at": "2026-03-01T12:00:00Z"}})"));
  // 4.9 becomes 4: a fractional rating is cut off, not rounded.
  EXPECT_EQ(full.rating(), 4);
  EXPECT_TRUE(full.isHidden());
  EXPECT_EQ(full.hiddenAt(), DateTime::utc(2026, 3, 2, 8));
  ASSERT_TRUE(full.reply());
  EXPECT_EQ(full.reply()->text(), "Thanks");
  EXPECT_EQ(full.repliedByName(), "Mehmet");

  // Anything but "hidden" is visible; an empty hiding time and a reply that is no object
  // are none.
  const Review odd =
      Review::fromJson(reviewJson(R"({"status": "HIDDEN", "hidden_at": "", "reply": "thanks"})"));
  EXPECT_EQ(odd.status(), ReviewStatus::visible);
  EXPECT_EQ(odd.hiddenAt(), std::nullopt);
  EXPECT_EQ(odd.reply(), std::nullopt);
  // A hiding time that is no text at all is none too, not an unreadable review.
  for (const char *hiddenAt : {"5", "true", "{}", "[]", "null"}) {
    // Each candidate is pasted in unquoted, so the parser sees a number, a boolean, an object, an
    // array and a null rather than strings.
    const Review review =
        Review::fromJson(reviewJson((std::string(R"({"hidden_at": )") + hiddenAt + "}").c_str()));
    EXPECT_EQ(review.hiddenAt(), std::nullopt) << hiddenAt;
  }

  // Strict where the fields above are lenient: a missing id, a missing or unreadable created_at,
  // and a page item that is no object all throw.
  EXPECT_THROW(Review::fromJson(Json::parse(R"({"created_at": "2026-03-01T10:00:00Z"})")),
               ModelReadError);
  EXPECT_THROW(Review::fromJson(Json::parse(R"({"id": "r1"})")), ModelReadError);
  EXPECT_THROW(Review::fromJson(reviewJson(R"({"created_at": "yesterday"})")), ModelReadError);
  EXPECT_THROW(ReviewsPage::fromJson(Json::parse(R"({"items": [1]})")), ModelReadError);
}

TEST(ReviewReading, SummaryDistributionAlwaysHoldsFiveCounts) {
  // A null pointer stands for an absent summary and gives the same value as a default one.
  EXPECT_EQ(ReviewSummary::fromJson(nullptr), ReviewSummary());
  // Stars 1 to 3 are absent and 4 is null, so both ways of having no count must read as 0 while 5
  // keeps its 7.
  const Json onlyFive = Json::parse(R"({"average": 4.5, "count": 7, "hidden_count": 2,
      "distribution": {"5": 7, "4": null}})");
  const ReviewSummary summary = ReviewSummary::fromJson(&onlyFive);
  EXPECT_DOUBLE_EQ(summary.average(), 4.5);
  EXPECT_EQ(summary.count(), 7);
  EXPECT_EQ(summary.hiddenCount(), 2);
  for (int stars = 1; stars <= 4; ++stars) EXPECT_EQ(summary.countOf(stars), 0) << stars;
  EXPECT_EQ(summary.countOf(5), 7);
  // Without any distribution the counts are still there as zeros; they are not worked out from the
  // total of 3.
  const Json none = Json::parse(R"({"count": 3})");
  EXPECT_EQ(ReviewSummary::fromJson(&none).countOf(3), 0);
}

TEST(ReviewCopy, ClearingWinsAndVisibleDropsTheHidingTime) {
  const Review replied = Review::fromJson(reviewJson(
      R"({"status": "hidden", "hidden_at": "2026-03-02T08:00:00Z",
          "reply": {"text": "Thanks", "created_at": "2026-03-01T12:00:00Z"}})"));
  const ReviewReply other(ReviewReply::Fields{QStringLiteral("Other"), DateTime::utc(2026, 1, 1)});
  ReviewChange clearing;
  // Both a new reply and the clearing flag are set, which makes the change contradict itself; the
  // flag decides and the new reply is ignored.
  clearing.reply = other;
  clearing.clearReply = true;
  EXPECT_EQ(replied.copyWith(clearing).reply(), std::nullopt);
  EXPECT_EQ(replied.copyWith({}).reply(), replied.reply());
  EXPECT_EQ(replied.copyWith({}).hiddenAt(), replied.hiddenAt());  // still hidden: kept
  ReviewChange later;
  later.hiddenAt = DateTime::utc(2026, 4, 1);
  EXPECT_EQ(replied.copyWith(later).hiddenAt(), DateTime::utc(2026, 4, 1));
  // The change still carries the April hiding time from above. Turning visible has to drop it, and
  // also the one the review already had, while the reply is left alone.
  later.status = ReviewStatus::visible;
  const Review shown = replied.copyWith(later);
  EXPECT_EQ(shown.hiddenAt(), std::nullopt);
  EXPECT_EQ(shown.reply(), replied.reply());
}

// Gives the tests short access to the notifiers, the shown list and the logged page requests. The
// accessors read the scope afresh on each call, so they follow the state as it changes.
class ReviewsDataTest : public ReviewsFixture {
 protected:
  ReviewsNotifier &reviews() { return scope.read<ReviewsNotifier>(); }
  ReviewsFilterNotifier &filter() { return scope.read<ReviewsFilterNotifier>(); }
  // Settled means not loading and holding either a list or an error. A view with neither has not
  // finished its first load and does not count.
  bool settled() {
    const ReviewsView &view = reviews().value();
    return !view.loading && (view.value || view.error);
  }
  // The assertion ends just this helper when the wait times out; the calling test goes on with its
  // next line.
  void waitSettled() {
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
  }
  // Dereferences the value unchecked, so call it only while the view holds a list. After a failed
  // build there is an error instead, and the tests look at the view itself.
  const ReviewsState &shown() { return *reviews().value().value; }
  QStringList shownIds() {
    QStringList ids;
    for (const Review &review : shown().items) ids << review.id();
    return ids;
  }
  // Returns a reference, so a miss needs something that outlives the call: the static empty
  // review. The failure recorded with it is not fatal, and the test carries on with that empty
  // review.
  const Review &shownReview(const QString &id) {
    for (const Review &review : shown().items)
      if (review.id() == id) return review;
    static const Review none;
    ADD_FAILURE() << "no review " << id.toStdString();
    return none;
  }
  // Counts from the last time the log was emptied, and covers first loads, further pages and live
  // refreshes alike, since they share this path.
  std::vector<RequestLog::Entry> pages() { return log().matching("GET", kHallPath); }
  // Query of the latest page request, fully decoded so that it compares with plain text; empty
  // when nothing was sent.
  QString lastQuery() {
    const auto sent = pages();
    return sent.empty() ? QString() : sent.back().query.toString(QUrl::FullyDecoded);
  }
};

TEST_F(ReviewsDataTest, EachFilterSendsItsQueryKeys) {
  writeHallReviews(2);
  reviews();
  waitSettled();
  struct Case {
    std::function<void()> choose;
    const char *query;
  };
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_EQ(lastQuery(), "limit=20");  // the default filter sends neither product nor target
  // The cases build on each other, so their order matters: the product chosen in the second stays
  // through the rating and status cases. Choosing the target "all" then drops product_id even
  // though an id is passed, and leaves rating and status as they were.
  const Case cases[] = {
      {[&] { filter().setTarget(ReviewTarget::cafe); }, "limit=20&target=cafe"},
      {[&] { filter().setTarget(ReviewTarget::product, QStringLiteral("p-latte")); },
       "limit=20&product_id=p-latte"},
      {[&] { filter().setRating(4); }, "limit=20&product_id=p-latte&rating=4"},
      {[&] { filter().setStatus(ReviewStatus::hidden); },
       "limit=20&product_id=p-latte&rating=4&status=hidden"},
      {[&] { filter().setTarget(ReviewTarget::all, QStringLiteral("p-latte")); },
       "limit=20&rating=4&status=hidden"},
      {[&] { filter().setStatus(ReviewStatus::visible); }, "limit=20&rating=4&status=visible"},
      {[&] { filter().clear(); }, "limit=20"},
  };
  for (const Case &c : cases) {
    // Emptied before the choice, so the size check below counts this case alone: one change of
    // filter, one request.
    log().clear();
    c.choose();
    waitSettled();
    ASSERT_EQ(pages().size(), 1u) << c.query;
    EXPECT_EQ(lastQuery(), QString::fromLatin1(c.query));
  }
  EXPECT_EQ(filter().value().productId, std::nullopt);  // only ever kept for a product target
}

TEST_F(ReviewsDataTest, PagesOfTwentyFollowTheCursorUntilAnEmptyPage) {
  // Forty reviews make two full pages. The first load shows 20, the next brings the list to 40 and
  // still expects more, and it takes a third, empty answer to learn that the end is reached.
  writeHallReviews(40);
  waitSettled();
  EXPECT_EQ(shown().items.size(), 20);
  EXPECT_TRUE(shown().hasMore);
  ASSERT_TRUE(shown().cursor);
  // The cursor is the creation time of the last review shown, and the next request asks for what
  // came before it.
  EXPECT_EQ(*shown().cursor, shown().items.last().createdAt());

  log().clear();
  EXPECT_TRUE(runTask(reviews().loadMore()));
  ASSERT_EQ(pages().size(), 1u);
  // Index 19 is still the last review of the first page, because the second page was appended
  // behind it.
  EXPECT_EQ(pages()[0].query.queryItemValue(QStringLiteral("before"), QUrl::FullyDecoded),
            HistoryRepository::wireInstant(shown().items[19].createdAt()));
  EXPECT_EQ(shown().items.size(), 40);
  EXPECT_TRUE(shown().hasMore);  // exactly twenty came
  const DateTime lastCursor = *shown().cursor;

  EXPECT_TRUE(runTask(reviews().loadMore()));
  EXPECT_EQ(shown().items.size(), 40);
  EXPECT_FALSE(shown().hasMore);
  EXPECT_EQ(shown().cursor, lastCursor);  // an empty page keeps it
  EXPECT_FALSE(shown().loadingMore);

  log().clear();
  // Having nothing left counts as success, so the result is true although no request goes out.
  EXPECT_TRUE(runTask(reviews().loadMore()));  // nothing more to ask for
  EXPECT_TRUE(pages().empty());
}

TEST_F(ReviewsDataTest, AFailedFurtherPageKeepsTheListAndSaysSo) {
  // Twenty-five leaves five for a second page, so there is something to ask for when the request
  // fails.
  writeHallReviews(25);
  waitSettled();
  faults().failNext("GET", kHallPath, 500, QStringLiteral("server_error"));
  EXPECT_FALSE(runTask(reviews().loadMore()));
  EXPECT_EQ(shown().items.size(), 20);
  // The failure must leave hasMore set and loadingMore cleared, the state in which the same page
  // can be asked for again.
  EXPECT_TRUE(shown().hasMore);
  EXPECT_FALSE(shown().loadingMore);
  // A failed refresh keeps the list; a build that fails shows the error.
  faults().failNext("GET", kHallPath, 503, QStringLiteral("unavailable"));
  runTask(reviews().refresh());
  ASSERT_TRUE(reviews().value().value);
  EXPECT_FALSE(reviews().value().error);
  faults().failNext("GET", kHallPath, 503, QStringLiteral("unavailable"));
  // Changing the filter builds anew instead of refreshing. The old list belongs to another filter,
  // so on failure it gives way to the error.
  filter().setRating(5);
  waitSettled();
  EXPECT_FALSE(reviews().value().value);
  ASSERT_TRUE(reviews().value().error);
  EXPECT_EQ(reviews().value().error->as<ApiError>()->code, "unavailable");
}

TEST_F(ReviewsDataTest, ANewGuestReviewJoinsTheTopMarkedNewWithoutAReload) {
  const QStringList written = writeHallReviews(25);
  waitSettled();
  // Load past the first page, so that a live refresh which fetches one page can be seen not to
  // shorten the list to 20.
  ASSERT_TRUE(runTask(reviews().loadMore()));
  ASSERT_EQ(shown().items.size(), 25);
  const std::optional<DateTime> cursor = shown().cursor;
  // Changed on the server meanwhile: a live refresh brings what is new, it merges nothing.
  replyOnServer(written[0], QStringLiteral("Later"));
  // Listens to every change signal, because a short loading phase would be over before a check at
  // the end could see it.
  bool passedLoading = false;
  QObject::connect(&reviews(), &NotifierBase::changed, &reviews(),
                   [&] { passedLoading = passedLoading || reviews().value().loading; });
  log().clear();

  Written guest;
  guest.nickname = QStringLiteral("Newcomer");
  const QString fresh = guestWrites(guest);  // announced over the real socket
  ASSERT_TRUE(waitUntil([&] { return !shown().items.isEmpty() && shown().items[0].id() == fresh; }))
      << pages().size() << " pages, first " << shown().items[0].id().toStdString() << " of "
      << shown().items.size() << ", fresh " << fresh.toStdString();
  EXPECT_EQ(shown().items.size(), 26);
  EXPECT_EQ(shown().newIds, QSet<QString>{fresh});
  // The refreshed page also holds the reply written above, yet the copy already shown stays
  // without it: known reviews are left as they are.
  EXPECT_EQ(shown().items[1].id(), written[0]);
  EXPECT_EQ(shown().items[1].reply(), std::nullopt);
  // A live refresh must not move the cursor. The fetched page ends in the middle of the 25 loaded
  // reviews, so taking its last time would ask for older ones a second time.
  EXPECT_EQ(shown().cursor, cursor);
  // The list grows by the one new review, from 25 to 26, and the summary is brought up to date
  // with it.
  EXPECT_EQ(shown().summary.count(), 26);
  EXPECT_FALSE(passedLoading);
  EXPECT_EQ(pages().size(), 1u);

  // Pulling to refresh is a full load: the marks go.
  runTask(reviews().refresh());
  EXPECT_TRUE(shown().newIds.isEmpty());
  EXPECT_EQ(shown().items.size(), 20);
}

TEST_F(ReviewsDataTest, OnlyReviewsOfTheBranchOrNoBranchRefreshOnceAfterTheLastEvent) {
  writeHallReviews(3);
  waitSettled();
  log().clear();
  // Two events that must be ignored: the right type for another branch, and another type for the
  // right branch. The wait outlasts the delay, so a wrongly started timer would have fired by
  // then.
  pushEvent(QStringLiteral("review.created"), kTerrace);
  pushEvent(QStringLiteral("order.created"), kHall);
  QTest::qWait(ReviewsNotifier::kLiveRefreshDelayMs + 150);
  EXPECT_TRUE(pages().empty());

  QElapsedTimer clock;
  clock.start();
  // Three events about 100 ms apart, the middle one without a branch. Each has to start the delay
  // over, so the request is measured from the third, with 5 ms allowed for an early timer.
  pushEvent(QStringLiteral("review.created"), kHall);
  QTest::qWait(100);
  pushEvent(QStringLiteral("review.created"), std::nullopt);
  QTest::qWait(100);
  const qint64 lastEvent = clock.elapsed();
  pushEvent(QStringLiteral("review.created"), kHall);
  ASSERT_TRUE(waitUntil([&] { return !pages().empty(); }));
  EXPECT_GE(clock.elapsed() - lastEvent, ReviewsNotifier::kLiveRefreshDelayMs - 5);
  // Waits a further full delay, since a second request from one of the earlier events would come
  // later than the first.
  QTest::qWait(ReviewsNotifier::kLiveRefreshDelayMs + 100);
  EXPECT_EQ(pages().size(), 1u);
}

TEST_F(ReviewsDataTest, ReconnectingRefreshesAtOnceButAStatusThatStaysConnectedDoesNot) {
  writeHallReviews(3);
  waitSettled();
  log().clear();
  emit realtime().statusChanged(RealtimeStatus::connected);  // it already was
  QTest::qWait(50);
  EXPECT_TRUE(pages().empty());
  // Going offline and trying to connect sends nothing; it is the step back to connected that
  // triggers the refresh.
  emit realtime().statusChanged(RealtimeStatus::offline);
  emit realtime().statusChanged(RealtimeStatus::connecting);
  EXPECT_TRUE(pages().empty());
  // Put straight into the server's store, which pushes no event, so the reconnect is what has to
  // bring it in.
  const QString fresh = writeReview({}, 0);
  QElapsedTimer clock;
  clock.start();
  emit realtime().statusChanged(RealtimeStatus::connected);
  EXPECT_FALSE(reviews().liveRefreshPending());  // no timer: the request is already out
  ASSERT_TRUE(waitUntil([&] { return shown().items[0].id() == fresh; }));
  // Arriving sooner than the live delay shows that the refresh did not wait for it.
  EXPECT_LT(clock.elapsed(), ReviewsNotifier::kLiveRefreshDelayMs);
  EXPECT_TRUE(shown().newIds.contains(fresh));
}

TEST_F(ReviewsDataTest, ARefusedReplyRollsBackOnlyItsReviewAndKeepsOtherChanges) {
  const QStringList ids = writeHallReviews(3);
  waitSettled();
  const Review first = shownReview(ids[0]);
  const Review second = shownReview(ids[1]);
  const QString replyPath = QStringLiteral("/reviews/") + ids[0] + "/reply";
  // The refusal is held back for 300 ms, which leaves time for the other changes to land before
  // the rollback happens.
  faults().delay("PUT", replyPath, 300ms, 1);
  faults().failNext("PUT", replyPath, 422, QStringLiteral("reply_too_long"));

  // The task starts running when it is created, so the reply is shown before anything waits for
  // the answer.
  QCoro::Task<std::optional<AppError>> refused =
      reviews().setReply(first, QStringLiteral("  Thank you  "));
  ASSERT_TRUE(shownReview(ids[0]).reply());
  EXPECT_EQ(shownReview(ids[0]).reply()->text(), "Thank you");  // at once, trimmed
  // Meanwhile another review is hidden and a new one arrives live.
  EXPECT_EQ(runTask(reviews().setHidden(second, true)), std::nullopt);
  const QString fresh = guestWrites({});
  ASSERT_TRUE(waitUntil([&] { return shown().newIds.contains(fresh); }));
  // Read after the second review was hidden, so it already includes that one; the rollback of the
  // reply must not disturb it.
  const qint64 hiddenBefore = shown().summary.hiddenCount();

  const std::optional<AppError> error = runTask(std::move(refused));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->as<ApiError>()->code, "reply_too_long");
  EXPECT_EQ(shownReview(ids[0]).reply(), std::nullopt);
  EXPECT_TRUE(shownReview(ids[1]).isHidden());
  // Putting back a saved copy of the whole list would lose the new review and show the second one
  // again. The rollback touches the refused review and nothing else.
  EXPECT_EQ(shownIds(), (QStringList{fresh, ids[0], ids[1], ids[2]}));
  EXPECT_EQ(shown().summary.hiddenCount(), hiddenBefore);
  const Json body = log().matching("PUT", replyPath).back().body;
  EXPECT_EQ(body, Json::parse(R"({"text": "Thank you"})"));
}

TEST_F(ReviewsDataTest, RepliesAreSavedTrimmedAndAnEmptyTextRemovesThem) {
  const QStringList ids = writeHallReviews(1);
  waitSettled();
  EXPECT_EQ(runTask(reviews().setReply(shownReview(ids[0]), QStringLiteral("\n Welcome back "))),
            std::nullopt);
  EXPECT_EQ(serverReply(ids[0]), "Welcome back");
  EXPECT_EQ(shownReview(ids[0]).repliedByName(), "Mehmet Manager");  // the server's answer
  // A null text is sent as an empty string, not as null or as a missing key, and that removes the
  // reply on the server.
  EXPECT_EQ(runTask(reviews().setReply(shownReview(ids[0]), QString())), std::nullopt);
  EXPECT_EQ(serverReply(ids[0]), std::nullopt);
  EXPECT_EQ(log().matching("PUT", QStringLiteral("/reviews/*/reply")).back().body,
            Json::parse(R"({"text": ""})"));
  EXPECT_EQ(shownReview(ids[0]).reply(), std::nullopt);
}

TEST_F(ReviewsDataTest, HidingUnderTheVisibleFilterRemovesTheReviewAndCountsOnce) {
  const QStringList ids = writeHallReviews(4);
  // Set before the notifier is first read, so the very first load already runs under this filter.
  filter().setStatus(ReviewStatus::visible);
  waitSettled();
  ASSERT_EQ(shown().items.size(), 4);
  const qint64 hidden = shown().summary.hiddenCount();

  // Holding the answer for 200 ms separates the immediate change from the one the answer brings,
  // which must not count the review twice.
  faults().delay("PATCH", QStringLiteral("/reviews/") + ids[1], 200ms, 1);
  QCoro::Task<std::optional<AppError>> hiding = reviews().setHidden(shownReview(ids[1]), true);
  EXPECT_EQ(shownIds(), (QStringList{ids[0], ids[2], ids[3]}));  // at once
  EXPECT_EQ(shown().summary.hiddenCount(), hidden + 1);
  EXPECT_EQ(runTask(std::move(hiding)), std::nullopt);
  EXPECT_EQ(shownIds(), (QStringList{ids[0], ids[2], ids[3]}));
  EXPECT_EQ(shown().summary.hiddenCount(), hidden + 1);  // the answer adds nothing again

  // Refused: the review comes back at its place and the count drops back.
  faults().failNext("PATCH", QStringLiteral("/reviews/") + ids[2], 500,
                    QStringLiteral("server_error"));
  const std::optional<AppError> refused = runTask(reviews().setHidden(shownReview(ids[2]), true));
  ASSERT_TRUE(refused);
  // The review returns between its old neighbours rather than at the end. The count goes from one
  // more to two more and back to one more.
  EXPECT_EQ(shownIds(), (QStringList{ids[0], ids[2], ids[3]}));
  EXPECT_FALSE(shownReview(ids[2]).isHidden());
  EXPECT_EQ(shown().summary.hiddenCount(), hidden + 1);
}

TEST_F(ReviewsDataTest, ShowingUnderTheHiddenFilterRemovesItAndClearsTheHidingTime) {
  Written hiddenOne;
  hiddenOne.hidden = true;
  // The one review in the store, so the list is empty as soon as it is shown again and leaves the
  // filter.
  const QString id = writeReview(hiddenOne, 3);
  filter().setStatus(ReviewStatus::hidden);
  waitSettled();
  ASSERT_EQ(shownIds(), QStringList{id});
  const qint64 hidden = shown().summary.hiddenCount();
  faults().delay("PATCH", QStringLiteral("/reviews/") + id, 200ms, 1);
  QCoro::Task<std::optional<AppError>> showing = reviews().setHidden(shownReview(id), false);
  EXPECT_TRUE(shown().items.isEmpty());
  EXPECT_EQ(shown().summary.hiddenCount(), hidden - 1);
  EXPECT_EQ(runTask(std::move(showing)), std::nullopt);

  // Without a status filter the copy shows the change until the answer replaces it.
  filter().clear();
  waitSettled();
  faults().delay("PATCH", QStringLiteral("/reviews/") + id, 200ms, 1);
  QCoro::Task<std::optional<AppError>> hiding = reviews().setHidden(shownReview(id), true);
  // The answer is still held back here, so this hiding time was set on the client; it has to be in
  // UTC like the server's times.
  ASSERT_TRUE(shownReview(id).hiddenAt());
  EXPECT_TRUE(shownReview(id).hiddenAt()->isUtc());
  EXPECT_EQ(runTask(std::move(hiding)), std::nullopt);
  EXPECT_TRUE(shownReview(id).isHidden());
}

TEST_F(ReviewsDataTest, APageThatArrivesLateJoinsTheListAsItIsNow) {
  // The newest is 5 minutes old, so the guest's review is newer than all 30. The first page takes
  // 20 and the late page brings 10, which with the new one makes 31.
  writeHallReviews(30, 5);
  waitSettled();
  faults().delay("GET", kHallPath, 300ms, 1);
  QCoro::Task<bool> more = reviews().loadMore();
  EXPECT_TRUE(shown().loadingMore);
  const QString fresh = guestWrites({});
  ASSERT_TRUE(waitUntil([&] { return shown().newIds.contains(fresh); }));
  EXPECT_TRUE(runTask(std::move(more)));
  EXPECT_EQ(shown().items.size(), 31);
  EXPECT_EQ(shown().items[0].id(), fresh);
  EXPECT_TRUE(shown().newIds.contains(fresh));
  EXPECT_FALSE(shown().loadingMore);

  // A page asked for under another filter is not added to the new list.
  faults().delay("GET", kHallPath, 300ms, 1);
  QCoro::Task<bool> stale = reviews().loadMore();
  filter().setRating(3);
  EXPECT_TRUE(runTask(std::move(stale)));
  waitSettled();
  for (const Review &review : shown().items) EXPECT_EQ(review.rating(), 3);
}

TEST_F(ReviewsDataTest, NoBranchIsTheEmptyStateWithoutARequest) {
  scope.read<SelectedBranchNotifier>().setValue(std::nullopt);
  // Checked without waiting: with no branch the empty list is there at once and never passes
  // through loading.
  ASSERT_TRUE(reviews().value().value);
  EXPECT_TRUE(shown().items.isEmpty());
  EXPECT_EQ(shown().summary, ReviewSummary());
  EXPECT_FALSE(shown().hasMore);
  runTask(reviews().refresh());
  pushEvent(QStringLiteral("review.created"), kHall);
  QTest::qWait(ReviewsNotifier::kLiveRefreshDelayMs + 100);
  // The wildcard covers every branch, so a request for a wrong branch would be noticed too.
  EXPECT_EQ(log().count("GET", QStringLiteral("/branches/*/reviews")), 0);
}

TEST_F(ReviewsDataTest, AnotherSignInLoadsAnewAndNobodySignedInSeesNothing) {
  writeHallReviews(2);
  waitSettled();
  const QString fresh = guestWrites({});
  ASSERT_TRUE(waitUntil([&] { return shown().newIds.contains(fresh); }));
  signIn("owner@demo.example", "owner-demo-pass");
  // Loaded anew for the owner: a full load clears the marks.
  ASSERT_TRUE(waitUntil([&] { return settled() && shown().newIds.isEmpty(); }));
  EXPECT_EQ(shown().items.size(), 3);

  log().clear();
  // Signing out empties the list at once, and a refresh with nobody signed in sends no request.
  scope.read<CurrentUserNotifier>().setValue(std::nullopt);
  ASSERT_TRUE(reviews().value().value);
  EXPECT_TRUE(shown().items.isEmpty());
  runTask(reviews().refresh());
  EXPECT_TRUE(pages().empty());
}

TEST_F(ReviewsDataTest, ProductNamesComeFromTheMenuAndAFailureIsAnError) {
  ProductNamesNotifier &names = scope.read<ProductNamesNotifier>();
  ASSERT_TRUE(waitUntil([&] { return names.value().hasValue(); }));
  const ProductsById products = *names.value().valueOrNull();
  ASSERT_TRUE(products.contains(QStringLiteral("p-latte")));
  EXPECT_EQ(products.value(QStringLiteral("p-latte")).name(), "Caffè Latte");
  EXPECT_EQ(log().count("GET", QStringLiteral("/products")), 1);

  faults().failNext("GET", QStringLiteral("/products"), 500, QStringLiteral("server_error"));
  // A second notifier, built by hand on the same repository after the fault is set. The shared one
  // has finished its load already and would not ask again.
  ProductNamesNotifier failing(scope.read<MenuAdminRepository>());
  ASSERT_TRUE(waitUntil([&] { return !failing.value().isLoading(); }));
  EXPECT_TRUE(failing.value().hasError());
}

}  // namespace
