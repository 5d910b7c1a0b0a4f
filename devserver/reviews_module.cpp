/*
 * Serves guest reviews: staff list them with a rating summary, answer them and hide or show them,
 * while addGuestReview() takes in new ones. Reviews are held in memory by tenant, and reset()
 * rebuilds them from the tenants' seed data. Both ways in pass the creation time through
 * uniqueInstant(), because list() uses that time as its paging cursor. The two changing routes
 * share findReview(), which checks the caller's rights before it hands out a review to edit.
 */
#include "reviews_module.h"

#include "history_module.h"

#include <QTime>

#include <algorithm>
#include <cmath>

namespace {
const QString kReviewsRight = QStringLiteral("reviews");

// Milliseconds are kept because clients send this text back as the "before" cursor; rounded to
// seconds, it would skip or repeat reviews.
QString wireInstant(const QDateTime &at) {
  return at.toUTC().toString(Qt::ISODateWithMs);
}

Json nullableInstant(const QDateTime &at) {
  return at.isValid() ? Json(wireInstant(at).toStdString()) : Json(nullptr);
}

// Nothing for a missing key or a value that is not text, which differs from an empty text: the
// caller chooses between an empty default and null.
std::optional<QString> seedReviewText(const Json &entry, const char *key) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

// "days_ago" local days back at the local time "at", so the demo always has recent reviews;
// a time of today still to come is taken from the day before, since nobody wrote it yet.
QDateTime seedReviewInstant(const Json &entry) {
  const QTime at = QTime::fromString(QString::fromStdString(entry.value("at", "12:00")),
                                     QStringLiteral("HH:mm"));
  // An unreadable time becomes noon. With "days_ago" 0 and "at" 18:00, a reset at 15:00 gives
  // 18:00 yesterday.
  QDateTime instant(QDate::currentDate().addDays(-entry.value("days_ago", 0)),
                    at.isValid() ? at : QTime(12, 0));
  if (instant > QDateTime::currentDateTime()) instant = instant.addDays(-1);
  return instant.toUTC();
}

// A strict comparison, as std::sort needs. Creation times differ within a tenant, so the order has
// no ties.
bool newestFirst(const GuestReviewRecord *a, const GuestReviewRecord *b) {
  return a->createdAt > b->createdAt;
}
}  // namespace

void ReviewsModule::addRoutes(RouteTable &routes) {
  const auto signedIn = RouteTable::Access::SignedIn;
  routes.add("GET", QStringLiteral("/branches/{id}/reviews"), signedIn,
             [this](const RouteContext &c) { return list(c); });
  routes.add(
      "PUT", QStringLiteral("/reviews/{id}/reply"), signedIn,
      [this](const RouteContext &c) { return reply(c); }, BodyShape{{"text", JsonKind::Text}});
  routes.add(
      "PATCH", QStringLiteral("/reviews/{id}"), signedIn,
      [this](const RouteContext &c) { return setHidden(c); },
      BodyShape{{"hidden", JsonKind::Flag}});
}

void ReviewsModule::reset() {
  m_reviews.clear();
  // One counter runs through all tenants, so an id is unique across them, and the same seeds get
  // the same ids after each reset.
  m_nextId = 1;
  for (Tenant &tenant : m_tenants.tenants()) {
    const auto seeded = tenant.seed.find("reviews");
    if (seeded == tenant.seed.end() || !seeded->is_array()) continue;
    // Stays valid through the loop below, which adds no further tenant to m_reviews;
    // uniqueInstant() just reads it.
    std::vector<GuestReviewRecord> &reviews = m_reviews[tenant.id];
    for (const Json &entry : *seeded) {
      if (!entry.is_object()) continue;
      GuestReviewRecord review;
      review.id = QStringLiteral("rv-%1").arg(m_nextId++);
      review.branchId = seedReviewText(entry, "branch_id").value_or(QString());
      review.productId = seedReviewText(entry, "product_id");
      // list() uses the rating as an array index, so it must lie within 1 to 5: a seeded 0 becomes
      // 1 and a 7 becomes 5.
      review.rating = std::clamp(entry.value("rating", 5), 1, 5);
      review.comment = seedReviewText(entry, "comment").value_or(QString());
      review.nickname = seedReviewText(entry, "nickname").value_or(QString());
      review.tableName = seedReviewText(entry, "table_name").value_or(QString());
      // Must run before the review is added to the list, or it would find its own time taken.
      review.createdAt = uniqueInstant(tenant.id, seedReviewInstant(entry));
      if (entry.value("hidden", false)) {
        review.hidden = true;
        // The seed gives no time for hiding or replying, so both are derived from the creation
        // time: one hour later here, two hours for the reply.
        review.hiddenAt = review.createdAt.addSecs(3600);
      }
      if (const auto answer = entry.find("reply"); answer != entry.end() && answer->is_object()) {
        review.replyText = seedReviewText(*answer, "text").value_or(QString());
        review.repliedAt = review.createdAt.addSecs(2 * 3600);
        review.repliedByName = seedReviewText(*answer, "by");
      }
      reviews.push_back(std::move(review));
    }
  }
}

// Moves a time forward by milliseconds until no review of the tenant has it. The "before" cursor
// leaves out reviews of exactly its own instant, so of two with the same time, split over two
// pages, the second would never be listed.
QDateTime ReviewsModule::uniqueInstant(const QString &tenantId, QDateTime at) const {
  const auto found = m_reviews.constFind(tenantId);
  if (found == m_reviews.cend()) return at;
  for (bool taken = true; taken;) {
    // Searched again after each step, since the next millisecond may be taken too: with reviews at
    // 12:00:00.000 and .001, a third at .000 ends up at .002.
    taken = std::any_of(found->begin(), found->end(),
                        [&at](const GuestReviewRecord &r) { return r.createdAt == at; });
    if (taken) at = at.addMSecs(1);
  }
  return at;
}

Json ReviewsModule::toJson(const GuestReviewRecord &review) {
  // Stays null for a review without a reply. Within a reply, "created_at" is the time of the
  // answer, not of the review.
  Json reply = nullptr;
  if (review.replyText)
    reply = {{"text", review.replyText->toStdString()},
             {"created_at", wireInstant(review.repliedAt).toStdString()}};
  return {{"id", review.id.toStdString()},
          {"branch_id", review.branchId.toStdString()},
          {"product_id", review.productId ? Json(review.productId->toStdString()) : Json(nullptr)},
          {"rating", review.rating},
          {"comment", review.comment.toStdString()},
          {"nickname", review.nickname.toStdString()},
          {"table_name", review.tableName.toStdString()},
          {"created_at", wireInstant(review.createdAt).toStdString()},
          {"status", review.hidden ? "hidden" : "visible"},
          {"hidden_at", nullableInstant(review.hiddenAt)},
          {"reply", reply},
          {"replied_by_name",
           review.repliedByName ? Json(review.repliedByName->toStdString()) : Json(nullptr)}};
}

std::optional<QString> ReviewsModule::addGuestReview(const QString &tenant,
                                                     const GuestReviewInput &input) {
  // The tenant may be given by slug or by id; the slug is tried first.
  Tenant *found = m_tenants.tenantBySlug(tenant);
  if (!found) found = m_tenants.tenantById(tenant);
  // A rating out of range is refused here, not clamped as for the seeds. Checks come before the id
  // is drawn, so a refused review uses up no number.
  if (!found || input.rating < 1 || input.rating > 5) return std::nullopt;
  const bool knownBranch =
      std::any_of(found->branches.begin(), found->branches.end(),
                  [&input](const TenantBranch &branch) { return branch.id == input.branchId; });
  if (!knownBranch) return std::nullopt;
  GuestReviewRecord review;
  review.id = QStringLiteral("rv-%1").arg(m_nextId++);
  review.branchId = input.branchId;
  review.productId = input.productId;
  review.rating = input.rating;
  review.comment = input.comment;
  review.nickname = input.nickname;
  review.tableName = input.tableName;
  review.createdAt = uniqueInstant(found->id, QDateTime::currentDateTimeUtc());
  // Stored before the event goes out, so a client that reloads the list on the event finds the
  // review. It is copied, not moved, because its id and branch are still needed below.
  m_reviews[found->id].push_back(review);
  m_realtime.emitEvent(found->id, QStringLiteral("review.created"), review.branchId,
                       {{"review_id", review.id.toStdString()}});
  return review.id;
}

HttpReply ReviewsModule::list(const RouteContext &context) {
  Caller caller;
  // Who is asking, the branch and the right are settled before the parameters are read, so a
  // caller without access learns nothing from parameter errors.
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  const QString branchId = context.request.params.value(QStringLiteral("id"));
  if (auto refusal = TableServiceAccess::requireBranch(caller, branchId)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {kReviewsRight})) return *refusal;

  const QUrlQuery &query = context.request.query;
  const auto value = [&query](const char *key) {
    return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
  };
  // Tells an absent parameter from an empty one: without "limit" the default applies, while
  // "limit=" is refused because the empty text is not a number.
  const auto has = [&query](const char *key) {
    return query.hasQueryItem(QString::fromLatin1(key));
  };
  int limit = kDefaultLimit;
  if (has("limit")) {
    bool ok = false;
    limit = value("limit").toInt(&ok);
    if (!ok || limit < 1 || limit > kMaxLimit)
      return TableServiceAccess::invalid(QStringLiteral("invalid_limit"),
                                         QStringLiteral("The limit is a whole number 1 to 100."),
                                         {{"max", kMaxLimit}});
  }
  // "cafe" stands for the reviews that name no product, so together with a "product_id" nothing is
  // left.
  bool cafeOnly = false;
  if (has("target")) {
    if (value("target") == QLatin1String("cafe"))
      cafeOnly = true;
    else if (value("target") != QLatin1String("all"))
      return TableServiceAccess::invalid(QStringLiteral("invalid_target"),
                                         QStringLiteral("The target is \"all\" or \"cafe\"."));
  }
  std::optional<QString> productId;
  if (has("product_id")) productId = value("product_id");
  std::optional<int> rating;
  if (has("rating")) {
    bool ok = false;
    rating = value("rating").toInt(&ok);
    if (!ok || *rating < 1 || *rating > 5)
      return TableServiceAccess::invalid(QStringLiteral("invalid_rating"),
                                         QStringLiteral("The rating is a whole number 1 to 5."));
  }
  std::optional<bool> hidden;
  if (has("status")) {
    const QString status = value("status");
    if (status != QLatin1String("visible") && status != QLatin1String("hidden"))
      return TableServiceAccess::invalid(
          QStringLiteral("invalid_status"),
          QStringLiteral("The status is \"visible\" or \"hidden\"."));
    hidden = status == QLatin1String("hidden");
  }
  std::optional<QDateTime> before;
  if (has("before")) {
    before = HistoryModule::parseInstant(value("before"));
    if (!before)
      return TableServiceAccess::invalid(QStringLiteral("invalid_before"),
                                         QStringLiteral("The cursor is an ISO-8601 instant."));
  }

  // The summary covers the chosen target, whatever rating or status the list narrows to.
  std::vector<const GuestReviewRecord *> target, page;
  // Looking up a tenant without reviews creates an empty list, and the reply is then an empty
  // page. The pointers collected here hold because no review is added while the request is
  // handled.
  for (const GuestReviewRecord &review : m_reviews[caller.tenant->id]) {
    if (review.branchId != branchId) continue;
    if (cafeOnly && review.productId) continue;
    if (productId && review.productId != productId) continue;
    // The place of this line matters: the filters above it shape the summary and the page, those
    // below it the page alone.
    target.push_back(&review);
    if (rating && review.rating != *rating) continue;
    if (hidden && review.hidden != *hidden) continue;
    // The next page is asked for with the "created_at" of the last item received, so that item
    // itself must be left out.
    if (before && review.createdAt >= *before) continue;
    page.push_back(&review);
  }
  // Sorting has to come before the cut: the list is in order of arrival, and cutting first would
  // drop newer reviews instead of older ones.
  std::sort(page.begin(), page.end(), newestFirst);
  if (page.size() > std::size_t(limit)) page.resize(std::size_t(limit));

  Json items = Json::array();
  for (const GuestReviewRecord *review : page) items.push_back(toJson(*review));
  int counts[5] = {0, 0, 0, 0, 0};
  int hiddenCount = 0;
  qint64 sum = 0;
  for (const GuestReviewRecord *review : target) {
    // Index 0 holds the one-star reviews. The rating needs no check, since reset() clamps it and
    // addGuestReview() refuses others.
    ++counts[review->rating - 1];
    sum += review->rating;
    hiddenCount += review->hidden;
  }
  Json distribution = Json::object();
  // Writes the five keys "1" to "5" even where the count is 0, so a client need not handle gaps.
  for (int stars = 1; stars <= 5; ++stars) distribution[std::to_string(stars)] = counts[stars - 1];
  const double average =
      target.empty() ? 0.0 : std::round(double(sum) / double(target.size()) * 100) / 100;
  Json summary = {{"average", average},
                  {"count", target.size()},
                  {"distribution", distribution},
                  {"hidden_count", hiddenCount}};
  return HttpReply::json({{"items", items}, {"summary", summary}});
}

// Returns a refusal, or nothing with *review set. The pointer leads into the stored list, so
// changes through it are kept, and it holds until reviews are added or reset.
std::optional<HttpReply> ReviewsModule::findReview(const RouteContext &context, Caller &caller,
                                                   GuestReviewRecord **review) {
  if (auto refusal = m_access.resolve(context, &caller)) return refusal;
  if (auto refusal = TableServiceAccess::require(caller, {kReviewsRight})) return refusal;
  const QString id = context.request.params.value(QStringLiteral("id"));
  // Searches the caller's own tenant, so an id of another tenant gets the same answer as one that
  // does not exist.
  for (GuestReviewRecord &candidate : m_reviews[caller.tenant->id]) {
    if (candidate.id != id) continue;
    // The path names no branch, so the right to it can be checked only once the review is found.
    if (auto refusal = TableServiceAccess::requireBranch(caller, candidate.branchId))
      return refusal;
    *review = &candidate;
    return std::nullopt;
  }
  return TableServiceAccess::notFound(QStringLiteral("review_not_found"),
                                      QStringLiteral("No such review."));
}

HttpReply ReviewsModule::reply(const RouteContext &context) {
  Caller caller;
  GuestReviewRecord *review = nullptr;
  if (auto refusal = findReview(context, caller, &review)) return *refusal;
  const Json body = context.request.jsonObject();
  if (!body.contains("text") || !body["text"].is_string())
    return TableServiceAccess::invalid(QStringLiteral("reply_required"),
                                       QStringLiteral("The reply needs a \"text\"."));
  const QString text = trimmedText(body, "text");
  // Counts code points, not the 16-bit units of QString: an emoji that takes two units counts as
  // one character.
  if (text.toUcs4().size() > kReplyMax)
    return TableServiceAccess::invalid(
        QStringLiteral("reply_too_long"),
        QStringLiteral("A reply has at most %1 characters.").arg(kReplyMax), {{"max", kReplyMax}});
  // An empty or blank text takes the reply back. Text, time and name are cleared together, since
  // toJson() reports the name apart from the reply.
  if (text.isEmpty()) {
    review->replyText.reset();
    review->repliedAt = QDateTime();
    review->repliedByName.reset();
  } else {
    review->replyText = text;
    // Changing an existing reply also replaces its time and author, so they belong to the latest
    // text.
    review->repliedAt = QDateTime::currentDateTimeUtc();
    review->repliedByName = caller.user->name;
  }
  return HttpReply::json(toJson(*review));
}

HttpReply ReviewsModule::setHidden(const RouteContext &context) {
  Caller caller;
  GuestReviewRecord *review = nullptr;
  if (auto refusal = findReview(context, caller, &review)) return *refusal;
  const Json body = context.request.jsonObject();
  if (!body.contains("hidden") || !body["hidden"].is_boolean())
    return TableServiceAccess::invalid(
        QStringLiteral("hidden_required"),
        QStringLiteral("The change needs \"hidden\": true or false."));
  const bool hide = body["hidden"].get<bool>();
  // Hiding a hidden review again keeps the first "hidden_at", so a repeated request changes
  // nothing. Showing it clears the time, and toJson() then writes null.
  if (hide != review->hidden) {
    review->hidden = hide;
    review->hiddenAt = hide ? QDateTime::currentDateTimeUtc() : QDateTime();
  }
  return HttpReply::json(toJson(*review));
}
