/*
 * Holds the list of reviews and keeps answers that arrive late from replacing newer ones. A
 * changed branch, filter or user goes through rebuild, which starts a new generation and loads the
 * first page; applyWhole publishes the answer. loadMore and liveRefresh merge their page into the
 * list as it stands when the answer arrives. setReply and setHidden change the list first, then
 * send the request, and settle takes the server's review or rolls back with the snapshot. Methods
 * that touch members after a wait first check that the notifier still lives.
 */
#include "features/reviews/reviews_notifier.h"

#include "core/auth/current_user_notifier.h"
#include "core/realtime/realtime_client.h"
#include "core/realtime/realtime_event.h"
#include "core/state/state_scope.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/reviews/reviews_repository.h"

#include <QPointer>

// What an action changed, to undo only that when the server refuses it.
struct ReviewsNotifier::Snapshot {
  Review original;    // the review as the list held it before the action
  QStringList order;  // the ids of the list then, to find its place again
  // Compared with the members when a refusal arrives: another generation drops the rollback,
  // another list version keeps a missing review out, and another summary version leaves the hidden
  // count alone.
  std::uint64_t generation = 0;
  std::uint64_t listVersion = 0;
  std::uint64_t summaryVersion = 0;
  // 1 after hiding, -1 after showing again, 0 when the count was not touched; the rollback
  // subtracts it.
  qint64 hiddenChange = 0;
};

namespace {

DateTime reviewsNow() {
  // Milliseconds times 1000 gives microseconds: 1500 ms becomes 1500000.
  return DateTime::fromMicrosecondsSinceEpoch(QDateTime::currentMSecsSinceEpoch() * 1000, true);
}

// Built outside the coroutines: GCC 12 mishandles braced temporaries inside them.
Result<ReviewsState> reviewsOutcome(ReviewsState state, const AppError *failure) {
  if (failure) return Failure{*failure};
  return Success<ReviewsState>{std::move(state)};
}

std::optional<AppError> reviewsActionError(const AppError *failure) {
  if (failure) return *failure;
  return std::nullopt;
}

}  // namespace

ReviewsNotifier::ReviewsNotifier(StateScope &scope)
    : ReviewsNotifier(scope.read<ReviewsRepository>(), scope.read<SelectedBranchNotifier>(),
                      scope.read<ReviewsFilterNotifier>(), scope.read<RealtimeClient>()) {
  // The list lives as long as the client: another sign-in must not see the reviews (or the
  // "new" marks) of the one before, and nothing is asked for while nobody is signed in.
  CurrentUserNotifier &user = scope.read<CurrentUserNotifier>();
  m_userId = user.value() ? std::optional<QString>(user.value()->id()) : std::nullopt;
  connect(&user, &NotifierBase::changed, this, [this, &user] {
    const std::optional<QString> id =
        user.value() ? std::optional<QString>(user.value()->id()) : std::nullopt;
    // A change of the user that keeps the id must not reload the list.
    if (id == m_userId) return;
    m_userId = id;
    if (id)
      rebuild(true);
    else
      clearForSignOut();
  });
}

// Empties the list at once and makes the loads still under way stale by raising the generation.
// With no branch id, refresh and liveRefresh ask for nothing until a rebuild sets one.
void ReviewsNotifier::clearForSignOut() {
  m_liveTimer.stop();
  m_branchId.reset();
  ++m_generation;
  // Takes a fresh ticket and counts it as applied: with 4 issued both become 5, so an answer
  // holding ticket 4 is refused by applyWhole.
  m_applied = ++m_issued;
  ++m_listVersion;
  ++m_summaryVersion;
  setValue(ReviewsView{ReviewsState{}, std::nullopt, false});
}

ReviewsNotifier::ReviewsNotifier(ReviewsRepository &repository, SelectedBranchNotifier &branch,
                                 ReviewsFilterNotifier &filter, RealtimeClient &realtime)
    : m_repository(repository),
      m_branch(branch),
      m_filterNotifier(filter),
      m_lastStatus(realtime.status()) {
  // Single shot, and restarted by each matching event: the refresh runs 300 ms after the last of a
  // burst.
  m_liveTimer.setSingleShot(true);
  m_liveTimer.setTimerType(Qt::PreciseTimer);
  m_liveTimer.setInterval(kLiveRefreshDelayMs);
  connect(&m_liveTimer, &QTimer::timeout, this, [this] { liveRefresh(); });
  connect(&branch, &NotifierBase::changed, this, [this] { rebuild(false); });
  connect(&filter, &NotifierBase::changed, this, [this] { rebuild(false); });
  connect(&realtime, &RealtimeClient::eventReceived, this,
          [this](const RealtimeEvent &event) { onEvent(event); });
  connect(&realtime, &RealtimeClient::statusChanged, this,
          [this](RealtimeStatus status) { onStatus(status); });
  // Runs last, when the timer and the connections are in place, and is forced because m_branchId
  // and m_filter still hold their defaults, which could equal the real values.
  rebuild(true);
}

void ReviewsNotifier::rebuild(bool force) {
  const std::optional<QString> branchId = m_branch.value();
  const ReviewsFilter filter = m_filterNotifier.value();
  // The branch list loading again selects the same branch: nothing to rebuild.
  if (!force && branchId == m_branchId && filter == m_filter) return;
  m_liveTimer.stop();
  const std::uint64_t generation = ++m_generation;
  m_branchId = branchId;
  m_filter = filter;
  // No branch selected: an empty list that is not loading is shown, and the ticket and versions
  // move on so that older answers cannot fill it.
  if (!m_branchId) {
    m_applied = ++m_issued;
    ++m_listVersion;
    ++m_summaryVersion;
    setValue(ReviewsView{ReviewsState{}, std::nullopt, false});
    return;
  }
  ReviewsView view = value();
  view.loading = true;
  setValue(std::move(view));
  runBuild(generation);
}

QCoro::Task<> ReviewsNotifier::runBuild(std::uint64_t generation) {
  const std::uint64_t ticket = ++m_issued;
  QPointer<ReviewsNotifier> self(this);
  Result<ReviewsState> outcome = co_await load(std::nullopt);
  // The notifier may be destroyed during the load, so self is tested before any member is read. A
  // newer build has raised m_generation, and its answer is the one to show.
  if (!self || generation != m_generation) co_return;
  applyWhole(ticket, std::move(outcome), true);
}

// Asks for one page, the first when before is empty, without touching the list shown. Branch and
// filter are copied before the wait because a rebuild can change the members meanwhile; after it
// only locals are used, so the check for a destroyed notifier is left to the callers.
QCoro::Task<Result<ReviewsState>> ReviewsNotifier::load(std::optional<DateTime> before) {
  ReviewsState state;
  if (!m_branchId) co_return reviewsOutcome(std::move(state), nullptr);
  const QString branchId = *m_branchId;
  const ReviewsFilter filter = m_filter;
  const bool cafeOnly = filter.target == ReviewTarget::cafe;
  std::optional<QString> productId;
  if (filter.target == ReviewTarget::product) productId = filter.productId;
  const Result<ReviewsPage> page = co_await m_repository.list(
      branchId, before, cafeOnly, kPageSize, productId, filter.rating, filter.status);
  if (const ReviewsPage *loaded = page.value()) {
    state.items = loaded->items;
    state.summary = loaded->summary;
    // A full page means there may be more: 20 reviews give true, 7 give false. If exactly 40
    // exist, the third request returns none and ends the paging, its cursor staying at before.
    state.hasMore = loaded->items.size() == kPageSize;
    state.cursor = loaded->items.isEmpty() ? before : loaded->items.last().createdAt();
  }
  co_return reviewsOutcome(std::move(state), page.error());
}

void ReviewsNotifier::applyWhole(std::uint64_t ticket, Result<ReviewsState> outcome,
                                 bool errorReplacesValue) {
  // With tickets 3 and 4 under way, an answer to 4 sets m_applied to 4 and the later answer to 3
  // is dropped here.
  if (ticket <= m_applied) return;
  // A failed refresh leaves the shown list, and leaves m_applied too, so an older answer still
  // under way may yet be used.
  if (outcome.error() && !errorReplacesValue && value().value) return;
  m_applied = ticket;
  ReviewsView view;
  if (const ReviewsState *state = outcome.value()) {
    view.value = *state;
    ++m_listVersion;
    ++m_summaryVersion;
  } else {
    view.error = *outcome.error();
  }
  setValue(std::move(view));
}

void ReviewsNotifier::setState(ReviewsState state) {
  ReviewsView view = value();
  view.value = std::move(state);
  setValue(std::move(view));
}

QCoro::Task<std::optional<AppError>> ReviewsNotifier::refresh() {
  // A build in flight is already the newest first page.
  if (!m_branchId || value().loading) co_return std::nullopt;
  const std::uint64_t generation = m_generation;
  const std::uint64_t ticket = ++m_issued;
  QPointer<ReviewsNotifier> self(this);
  Result<ReviewsState> outcome = co_await load(std::nullopt);
  if (!self || generation != m_generation || ticket <= m_applied) co_return std::nullopt;
  std::optional<AppError> failure;
  // Copied before the outcome is moved into applyWhole.
  if (const AppError *error = outcome.error()) failure = *error;
  applyWhole(ticket, std::move(outcome), false);
  co_return failure;
}

QCoro::Task<bool> ReviewsNotifier::loadMore() {
  const std::optional<ReviewsState> &shown = value().value;
  if (!shown || !shown->hasMore || shown->loadingMore || !shown->cursor) co_return true;
  // The cursor is copied because setState below replaces the value that shown refers to.
  const std::optional<DateTime> cursor = shown->cursor;
  const std::uint64_t generation = m_generation;
  const std::uint64_t version = m_listVersion;
  ReviewsState busy = *shown;
  busy.loadingMore = true;
  setState(std::move(busy));

  QPointer<ReviewsNotifier> self(this);
  Result<ReviewsState> page = co_await load(cursor);
  if (!self) co_return true;
  // The list was built or loaded anew meanwhile: this page belongs to the old one.
  if (generation != m_generation || version != m_listVersion || !value().value) co_return true;
  // Joined to the list as it is now, so changes made while the page travelled stay.
  ReviewsState next = *value().value;
  next.loadingMore = false;
  const ReviewsState *more = page.value();
  if (more) {
    // The list may already hold some reviews of this page, so they are matched by id: a, b joined
    // with b, c gives a, b, c.
    QSet<QString> known;
    for (const Review &review : next.items) known.insert(review.id());
    for (const Review &review : more->items)
      if (!known.contains(review.id())) next.items.append(review);
    next.summary = more->summary;
    next.hasMore = more->hasMore;
    next.cursor = more->cursor;
    ++m_summaryVersion;
  }
  setState(std::move(next));
  // After a failure the cursor and hasMore are unchanged, so the same page can be asked for again.
  co_return more != nullptr;
}

QCoro::Task<> ReviewsNotifier::liveRefresh() {
  if (!m_branchId || !value().value) {
    co_await refresh();
    co_return;
  }
  const std::uint64_t generation = m_generation;
  QPointer<ReviewsNotifier> self(this);
  const Result<ReviewsState> page = co_await load(std::nullopt);
  if (!self || generation != m_generation || !value().value) co_return;
  const ReviewsState *first = page.value();
  if (!first) co_return;  // the list stays as it was
  // Compared with the list as it is now: reviews that came meanwhile are not doubled.
  ReviewsState next = *value().value;
  QSet<QString> known;
  for (const Review &review : next.items) known.insert(review.id());
  QList<Review> fresh;
  for (const Review &review : first->items) {
    if (known.contains(review.id())) continue;
    fresh.append(review);
    next.newIds.insert(review.id());
  }
  // New reviews go on top and the pages already loaded stay: with a, b shown and n, a, b answered,
  // the list becomes n, a, b and only n is marked new. m_listVersion is not raised, so an older
  // page under way can still be joined.
  next.items = fresh + next.items;
  next.summary = first->summary;
  ++m_summaryVersion;
  setState(std::move(next));
}

bool ReviewsNotifier::matchesFilter(const Review &review) const {
  // Only the status is compared, since the actions here change the reply or the status, not the
  // target or the rating.
  return !m_filter.status || *m_filter.status == review.status();
}

// Puts the new version in the place of the old one, or leaves it out when the status filter no
// longer admits it. A review that is not in the list is not added.
void ReviewsNotifier::replaceReview(const Review &review) {
  if (!value().value) return;
  ReviewsState next = *value().value;
  const bool keep = matchesFilter(review);
  QList<Review> items;
  items.reserve(next.items.size());
  for (const Review &item : next.items) {
    if (item.id() != review.id())
      items.append(item);
    else if (keep)
      items.append(review);
  }
  next.items = std::move(items);
  setState(std::move(next));
}

void ReviewsNotifier::rollBack(const Snapshot &snapshot, const Review &restored) {
  // Answers for a list built since have nothing to undo: that list came from the server.
  if (snapshot.generation != m_generation || !value().value) return;
  ReviewsState next = *value().value;
  qsizetype at = -1;
  for (qsizetype i = 0; i < next.items.size(); ++i)
    if (next.items[i].id() == restored.id()) at = i;
  if (at >= 0) {
    if (matchesFilter(restored))
      next.items[at] = restored;
    else
      next.items.removeAt(at);
  } else if (snapshot.listVersion == m_listVersion && matchesFilter(restored)) {
    // It left the list with the change: back before the first review that followed it then.
    qsizetype place = next.items.size();
    // With order a, b, c, d and b gone, the list is a, c, d: the search starts after b, finds c at
    // 1, and b goes back in at 1. If none of its followers is left it goes to the end.
    const qsizetype was = snapshot.order.indexOf(restored.id());
    for (qsizetype i = was + 1; was >= 0 && i < snapshot.order.size() && place == next.items.size();
         ++i)
      for (qsizetype j = 0; j < next.items.size(); ++j)
        if (next.items[j].id() == snapshot.order[i]) {
          place = j;
          break;
        }
    next.items.insert(place, restored);
  }
  // Hiding took the count from 3 to 4, so the rollback gives 4 - 1 = 3; after showing, 2 - (-1) =
  // 3. A summary from the server since then is left as it is.
  if (snapshot.hiddenChange != 0 && snapshot.summaryVersion == m_summaryVersion)
    next.summary = next.summary.withHiddenCount(next.summary.hiddenCount() - snapshot.hiddenChange);
  setState(std::move(next));
}

namespace {
Review currentReviewOf(const ReviewsState &state, const Review &fallback) {
  for (const Review &item : state.items)
    if (item.id() == fallback.id()) return item;
  return fallback;
}

QStringList reviewIdsOf(const ReviewsState &state) {
  QStringList ids;
  for (const Review &item : state.items) ids << item.id();
  return ids;
}
}  // namespace

std::optional<AppError> ReviewsNotifier::settle(const Result<Review> &answer,
                                                const Snapshot &snapshot,
                                                const ReviewChange &undo) {
  if (const Review *saved = answer.value()) {
    replaceReview(*saved);
    return std::nullopt;
  }
  // The undo is laid over the review as it is listed now, so changes to its other fields made
  // meanwhile survive; only when it has left the list does the snapshot's version serve.
  if (value().value)
    rollBack(snapshot, currentReviewOf(*value().value, snapshot.original).copyWith(undo));
  return reviewsActionError(answer.error());
}

QCoro::Task<std::optional<AppError>> ReviewsNotifier::setReply(Review review, QString text) {
  if (!value().value) co_return std::nullopt;
  Snapshot snapshot{currentReviewOf(*value().value, review),
                    reviewIdsOf(*value().value),
                    m_generation,
                    m_listVersion,
                    m_summaryVersion,
                    0};
  const QString trimmed = text.trimmed();
  ReviewChange change;
  if (trimmed.isEmpty())
    change.clearReply = true;
  else
    change.reply = ReviewReply(ReviewReply::Fields{trimmed, reviewsNow()});
  replaceReview(review.copyWith(change));

  QPointer<ReviewsNotifier> self(this);
  const Result<Review> answer = co_await m_repository.reply(review.id(), trimmed);
  if (!self) co_return reviewsActionError(answer.error());
  ReviewChange undo;
  // Without an earlier reply the undo clears it; otherwise it writes the old one back.
  undo.clearReply = !snapshot.original.reply();
  undo.reply = snapshot.original.reply();
  co_return settle(answer, snapshot, undo);
}

QCoro::Task<std::optional<AppError>> ReviewsNotifier::setHidden(Review review, bool hidden) {
  if (!value().value) co_return std::nullopt;
  const ReviewStatus wanted = hidden ? ReviewStatus::hidden : ReviewStatus::visible;
  qint64 change = 0;
  if (review.status() != wanted) change = hidden ? 1 : -1;
  Snapshot snapshot{currentReviewOf(*value().value, review),
                    reviewIdsOf(*value().value),
                    m_generation,
                    m_listVersion,
                    m_summaryVersion,
                    change};
  ReviewsState counted = *value().value;
  counted.summary = counted.summary.withHiddenCount(counted.summary.hiddenCount() + change);
  setState(std::move(counted));
  ReviewChange optimistic;
  optimistic.status = wanted;
  if (hidden) optimistic.hiddenAt = reviewsNow();
  replaceReview(review.copyWith(optimistic));

  QPointer<ReviewsNotifier> self(this);
  const Result<Review> answer = co_await m_repository.setHidden(review.id(), hidden);
  if (!self) co_return reviewsActionError(answer.error());
  ReviewChange undo;
  undo.status = snapshot.original.status();
  undo.hiddenAt = snapshot.original.hiddenAt();
  co_return settle(answer, snapshot, undo);
}

void ReviewsNotifier::onEvent(const RealtimeEvent &event) {
  if (event.type != QLatin1String("review.created")) return;
  if (event.branchId && event.branchId != m_branchId) return;
  m_liveTimer.start();  // restarting coalesces a burst into one refresh
}

void ReviewsNotifier::onStatus(RealtimeStatus status) {
  const std::optional<RealtimeStatus> previous = std::exchange(m_lastStatus, status);
  // Events sent while the channel was down may have been missed, so a return to connected loads
  // the first page again. Connected followed by connected does nothing.
  if (previous && *previous != RealtimeStatus::connected && status == RealtimeStatus::connected)
    liveRefresh();
}
