#pragma once

#include "core/api/result.h"
#include "core/state/notifier.h"
#include "features/history/history_filter.h"
#include "features/history/history_state.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <optional>

class HistoryClock;
class HistoryFilterNotifier;
class HistoryRepository;
class RealtimeClient;
class SelectedBranchNotifier;
class StateScope;
struct RealtimeEvent;

// historyProvider: the closed bills of the selected branch for the chosen period. Without a
// range one page of 30; with a range up to twenty pages of 100 in a row. It computes anew
// when the branch or the filter changes and refreshes 400 ms after a bill of its branch closes.
class HistoryNotifier : public ValueNotifier<HistoryView> {
 public:
  static constexpr int kWholePage = 30;
  static constexpr int kRangePage = 100;
  static constexpr int kRangePages = 20;
  static constexpr int kRefreshDelayMs = 400;

  explicit HistoryNotifier(StateScope &scope);
  HistoryNotifier(HistoryRepository &repository, SelectedBranchNotifier &branch,
                  HistoryFilterNotifier &filter, HistoryClock &clock, RealtimeClient &realtime);

  const std::optional<QString> &branchId() const { return m_branchId; }
  const HistoryRange &range() const { return m_range; }

  // One load of this computation's branch and range, older than `before` when given.
  QCoro::Task<Result<HistoryState>> load(std::optional<DateTime> before = std::nullopt);
  // Appends the next older pages; false only when they failed.
  QCoro::Task<bool> loadMore();
  // Loads the newest pages again without a loading state; a failure keeps a shown list and
  // is returned, unless a newer list stands in its place.
  QCoro::Task<std::optional<AppError>> refresh();
  // Computes anew keeping what is shown, marked as refreshing (retry, a reopened bill).
  void invalidate();

 private:
  void compute(bool refreshing);
  QCoro::Task<> runComputation(std::uint64_t generation);
  void onEvent(const RealtimeEvent &event);
  // Applies a whole-list outcome unless a later computation or refresh has been applied.
  void applyWhole(std::uint64_t ticket, Result<HistoryState> outcome, bool errorReplacesValue);

  HistoryRepository &m_repository;
  SelectedBranchNotifier &m_branch;
  HistoryFilterNotifier &m_filter;
  HistoryClock &m_clock;
  std::optional<QString> m_branchId;
  HistoryRange m_range;
  QTimer m_refreshTimer;
  // Bumped by every computation: late answers of an older one are dropped.
  std::uint64_t m_generation = 0;
  // Whole-list loads take tickets; the list they replace counts as a new list version, so
  // a load-more begun on the old list is not appended to the new one.
  std::uint64_t m_issued = 0;
  std::uint64_t m_applied = 0;
  std::uint64_t m_listVersion = 0;
};
