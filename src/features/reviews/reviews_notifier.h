#pragma once

#include "core/api/result.h"
#include "core/realtime/realtime_status.h"
#include "core/state/notifier.h"
#include "features/reviews/reviews_filter.h"
#include "features/reviews/reviews_state.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <optional>

class RealtimeClient;
class ReviewsRepository;
class SelectedBranchNotifier;
class StateScope;
struct RealtimeEvent;

// reviewsProvider: the guest reviews of the selected branch under the filter, twenty a page,
// kept current from the realtime channel. Replies and hiding show at once and are undone for
// that one review when the server refuses them.
class ReviewsNotifier : public ValueNotifier<ReviewsView> {
 public:
  static constexpr int kPageSize = 20;
  static constexpr int kLiveRefreshDelayMs = 300;

  explicit ReviewsNotifier(StateScope &scope);
  ReviewsNotifier(ReviewsRepository &repository, SelectedBranchNotifier &branch,
                  ReviewsFilterNotifier &filter, RealtimeClient &realtime);

  const std::optional<QString> &branchId() const { return m_branchId; }
  const ReviewsFilter &filter() const { return m_filter; }
  bool liveRefreshPending() const { return m_liveTimer.isActive(); }

  // Appends the next older page; false only when it failed.
  QCoro::Task<bool> loadMore();
  // The first page again without a loading state; a failure keeps a shown list and is
  // returned, unless a newer list stands in its place.
  QCoro::Task<std::optional<AppError>> refresh();
  // None on success, else the error, after the review is put back as it was.
  QCoro::Task<std::optional<AppError>> setReply(Review review, QString text);
  QCoro::Task<std::optional<AppError>> setHidden(Review review, bool hidden);
  // Builds the list anew through the loading state (the retry after an error).
  void invalidate() { rebuild(true); }

 private:
  struct Snapshot;

  void rebuild(bool force);
  void clearForSignOut();
  QCoro::Task<> runBuild(std::uint64_t generation);
  QCoro::Task<Result<ReviewsState>> load(std::optional<DateTime> before);
  QCoro::Task<> liveRefresh();
  void replaceReview(const Review &review);
  // Puts the fields an action changed back on the review, and the review back in its place.
  void rollBack(const Snapshot &snapshot, const Review &restored);
  // Takes the server's review, or undoes the action's change when it refused.
  std::optional<AppError> settle(const Result<Review> &answer, const Snapshot &snapshot,
                                 const ReviewChange &undo);
  void applyWhole(std::uint64_t ticket, Result<ReviewsState> outcome, bool errorReplacesValue);
  void setState(ReviewsState state);
  bool matchesFilter(const Review &review) const;
  void onEvent(const RealtimeEvent &event);
  void onStatus(RealtimeStatus status);

  ReviewsRepository &m_repository;
  SelectedBranchNotifier &m_branch;
  ReviewsFilterNotifier &m_filterNotifier;
  std::optional<QString> m_branchId;
  ReviewsFilter m_filter;
  QTimer m_liveTimer;
  std::optional<RealtimeStatus> m_lastStatus;
  std::optional<QString> m_userId;
  // Bumped by every build: answers asked for an older one are dropped.
  std::uint64_t m_generation = 0;
  // Whole-list loads take tickets, so an older answer never replaces a newer list.
  std::uint64_t m_issued = 0;
  std::uint64_t m_applied = 0;
  // Bumped whenever the whole list or the summary is replaced by an answer; a late page or
  // rollback then leaves the newer one alone.
  std::uint64_t m_listVersion = 0;
  std::uint64_t m_summaryVersion = 0;
};
