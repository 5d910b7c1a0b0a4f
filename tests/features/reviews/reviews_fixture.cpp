/*
 * Prepares a signed-in manager with an empty review store and gives tests ways to change the
 * server behind the client's back. Most helpers edit the server's records directly, so the client
 * learns of it at its next request; guestWrites goes through the server's own entry for guests
 * instead. SetUp has to finish before any helper is used.
 */
#include "reviews_fixture.h"

#include "core/config/remote_config_notifier.h"
#include "dev_server.h"
#include "features/branches/selected_branch_notifier.h"
#include "run_task.h"

namespace reviews_testing {

// The order matters: the server and scope come from the base class, and a branch is selected some
// time after signing in. The log is emptied last, so requests made during sign-in are not counted
// by a test.
void ReviewsFixture::SetUp() {
  TableServiceFixture::SetUp();
  signIn("manager@demo.example", "manager-demo-pass");
  SelectedBranchNotifier &selected = scope.read<SelectedBranchNotifier>();
  ASSERT_TRUE(testing_support::waitUntil([&] { return selected.value().has_value(); }));
  server->reviews().of(QStringLiteral("t-demo")).clear();
  log().clear();
}

QString ReviewsFixture::writeReview(const Written &review, int minutesAgo) {
  // Static, so ids keep counting up across the tests of one run and do not repeat.
  static int written = 0;
  GuestReviewRecord record;
  record.id = QStringLiteral("rv-case-%1").arg(++written);
  record.branchId = review.branchId;
  record.productId = review.productId;
  record.rating = review.rating;
  record.comment = review.comment;
  record.nickname = review.nickname;
  record.tableName = review.tableName;
  // An age of 5 minutes gives now minus 300 seconds; a larger age sorts further down the list.
  record.createdAt = QDateTime::currentDateTimeUtc().addSecs(-60 * qint64(minutesAgo));
  record.hidden = review.hidden;
  if (review.hidden) record.hiddenAt = record.createdAt;
  if (review.reply) {
    record.replyText = review.reply;
    record.repliedAt = record.createdAt;
    record.repliedByName = QStringLiteral("Mehmet Manager");
  }
  server->reviews().of(QStringLiteral("t-demo")).push_back(record);
  return record.id;
}

// Writes the newest first, each a minute older than the one before, so the returned ids follow the
// order of the list and no two share a creation time. Ratings run 1 to 5 and start over: the sixth
// has 1 again.
QStringList ReviewsFixture::writeHallReviews(int count, int newestMinutesAgo) {
  QStringList ids;
  for (int i = 0; i < count; ++i) {
    Written review;
    review.rating = 1 + i % 5;
    review.nickname = QStringLiteral("Guest %1").arg(i + 1);
    ids << writeReview(review, newestMinutesAgo + i);
  }
  return ids;
}

// The server picks the id and the time. The hidden and reply fields of the argument are not passed
// on, and a refused review gives an empty id.
QString ReviewsFixture::guestWrites(const Written &review) {
  GuestReviewInput input;
  input.branchId = review.branchId;
  input.productId = review.productId;
  input.rating = review.rating;
  input.comment = review.comment;
  input.nickname = review.nickname;
  input.tableName = review.tableName;
  return server->reviews().addGuestReview(QStringLiteral("demo"), input).value_or(QString());
}

void ReviewsFixture::replyOnServer(const QString &reviewId, const QString &text) {
  for (GuestReviewRecord &record : server->reviews().of(QStringLiteral("t-demo")))
    if (record.id == reviewId) {
      record.replyText = text;
      record.repliedAt = QDateTime::currentDateTimeUtc();
      record.repliedByName = QStringLiteral("Olivia Owner");
    }
}

// The version rises with each call, starting at 101, and the refresh is run to its end before
// returning.
void ReviewsFixture::setReviewsFlag(bool on) {
  static int version = 100;
  server->documents().setConfig({{"version", ++version}, {"flags", {{"reviews", on}}}});
  testing_support::runTask(scope.read<RemoteConfigNotifier>().refresh());
}

void ReviewsFixture::addProduct(const QString &id, const QString &name) {
  TenantTables &data = server->tables().of(QStringLiteral("t-demo"));
  // Copies the first product so that the new one has all its other fields filled; the table must
  // not be empty.
  ProductRecord product = data.products.front();
  product.id = id;
  product.name = name;
  data.products.push_back(product);
}

void ReviewsFixture::renameProduct(const QString &id, const QString &name) {
  for (ProductRecord &product : server->tables().of(QStringLiteral("t-demo")).products)
    if (product.id == id) product.name = name;
}

// No value means either a review without a reply or an unknown id.
std::optional<QString> ReviewsFixture::serverReply(const QString &reviewId) {
  for (const GuestReviewRecord &record : server->reviews().of(QStringLiteral("t-demo")))
    if (record.id == reviewId) return record.replyText;
  return std::nullopt;
}

}  // namespace reviews_testing
