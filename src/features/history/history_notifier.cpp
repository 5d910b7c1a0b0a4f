/*
 * Keeps the shown list of closed bills in step with the branch, the filter and the realtime
 * events. compute() raises m_generation, fixes branch and range and starts a load, while refresh()
 * reloads the newest pages within the same generation. Both hand their answer to applyWhole(),
 * which takes it only when its ticket is newer than the last one applied. loadMore() appends older
 * bills to the list it started from and gives up when that list has been replaced during the wait.
 */
#include "features/history/history_notifier.h"

#include "core/realtime/realtime_client.h"
#include "core/realtime/realtime_event.h"
#include "core/state/state_scope.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/history/history_repository.h"

#include <QPointer>

HistoryNotifier::HistoryNotifier(StateScope &scope)
    : HistoryNotifier(scope.read<HistoryRepository>(), scope.read<SelectedBranchNotifier>(),
                      scope.read<HistoryFilterNotifier>(), scope.read<HistoryClock>(),
                      scope.read<RealtimeClient>()) {}

HistoryNotifier::HistoryNotifier(HistoryRepository &repository, SelectedBranchNotifier &branch,
                                 HistoryFilterNotifier &filter, HistoryClock &clock,
                                 RealtimeClient &realtime)
    : m_repository(repository), m_branch(branch), m_filter(filter), m_clock(clock) {
  m_refreshTimer.setSingleShot(true);
  m_refreshTimer.setTimerType(Qt::PreciseTimer);
  m_refreshTimer.setInterval(kRefreshDelayMs);
  connect(&m_refreshTimer, &QTimer::timeout, this, [this] { refresh(); });
  connect(&branch, &NotifierBase::changed, this, [this] { compute(false); });
  connect(&filter, &NotifierBase::changed, this, [this] { compute(false); });
  connect(&realtime, &RealtimeClient::eventReceived, this,
          [this](const RealtimeEvent &event) { onEvent(event); });
  compute(false);
}

void HistoryNotifier::invalidate() {
  compute(true);
}

void HistoryNotifier::compute(bool refreshing) {
  // A pending refresh is dropped because the load started below reads the newest pages anyway.
  m_refreshTimer.stop();
  const std::uint64_t generation = ++m_generation;
  m_branchId = m_branch.value();
  // The range is fixed here once, so refreshes and older pages keep the same bounds even when the
  // clock moves on to another day.
  m_range = historyRange(m_filter.value(), m_clock.now());
  if (!m_branchId) {
    // Taking a ticket and applying it at once shuts out whole-list loads still under way: with
    // m_issued at 4 both become 5, and an answer holding ticket 4 is refused.
    m_applied = ++m_issued;
    ++m_listVersion;
    setValue(HistoryView{HistoryState{}, std::nullopt, false, false});
    return;
  }
  // Starting from the current view keeps the old list or error in it while the new load runs; only
  // the two flags change.
  HistoryView view = value();
  view.loading = !refreshing;
  view.refreshing = refreshing;
  setValue(std::move(view));
  runComputation(generation);
}

QCoro::Task<> HistoryNotifier::runComputation(std::uint64_t generation) {
  const std::uint64_t ticket = ++m_issued;
  QPointer<HistoryNotifier> self(this);
  Result<HistoryState> outcome = co_await load();
  // The pointer is tested first, since m_generation may only be read while the notifier still
  // exists.
  if (!self || generation != m_generation) co_return;
  applyWhole(ticket, std::move(outcome), true);
}

void HistoryNotifier::applyWhole(std::uint64_t ticket, Result<HistoryState> outcome,
                                 bool errorReplacesValue) {
  // Answers can arrive out of order: if ticket 7 was applied first, the late answer of ticket 6
  // ends here.
  if (ticket <= m_applied) return;
  // A failed refresh returns before m_applied moves, so an older load still running can deliver
  // its list.
  if (outcome.error() && !errorReplacesValue && value().value) return;
  m_applied = ticket;
  HistoryView view;
  if (const HistoryState *state = outcome.value()) {
    view.value = *state;
    ++m_listVersion;
  } else {
    view.error = *outcome.error();
  }
  setValue(std::move(view));
}

namespace {
// Built outside the coroutines: GCC 12 mishandles braced temporaries and early returns
// from loops inside them.
Result<HistoryState> historyOutcome(HistoryState state, const std::optional<AppError> &failure) {
  // One failed page fails the whole load: if the third request fails, the 200 bills already
  // gathered are not passed on.
  if (failure) return Failure{*failure};
  return Success<HistoryState>{std::move(state)};
}
}  // namespace

QCoro::Task<Result<HistoryState>> HistoryNotifier::load(std::optional<DateTime> before) {
  HistoryState state;
  std::optional<AppError> failure;
  if (!m_branchId) co_return historyOutcome(state, failure);
  // Branch and range are copied before the first wait, so a compute() in between cannot mix two
  // selections in one list.
  const QString branchId = *m_branchId;
  const HistoryRange range = m_range;
  const bool whole = range.isWhole();
  const int limit = whole ? kWholePage : kRangePage;
  const int requests = whole ? 1 : kRangePages;
  std::optional<DateTime> cursor = before;
  bool more = true;
  for (int request = 0; request < requests && more && !failure; ++request) {
    Result<QList<HistoryEntry>> page =
        co_await m_repository.fetchClosedSessions(branchId, cursor, limit, range.from, range.to);
    if (const QList<HistoryEntry> *entries = page.value()) {
      state.items.append(*entries);
      // A last bill without a closing time gives no cursor: asking again would repeat the
      // newest page.
      cursor = entries->isEmpty() ? std::nullopt : entries->last().closedAt();
      // A full page means there may be more: 100 entries go on, 99 stop. After twenty full pages
      // the loop ends with this still true, so hasMore lets loadMore() continue from bill 2,000.
      more = entries->size() == limit && cursor.has_value();
    } else {
      failure = *page.error();
    }
  }
  state.hasMore = more;
  co_return historyOutcome(std::move(state), failure);
}

QCoro::Task<bool> HistoryNotifier::loadMore() {
  const std::optional<HistoryState> &shown = value().value;
  if (!shown || !shown->hasMore || shown->loadingMore || shown->items.isEmpty()) co_return true;
  // A copy is needed because `shown` refers into the value that setValue() replaces below. Its
  // loadingMore is false, so putting it back after a failure also ends the busy state.
  const HistoryState before = *shown;
  const std::optional<DateTime> cursor = before.items.last().closedAt();
  if (!cursor) co_return true;
  const std::uint64_t generation = m_generation;
  const std::uint64_t version = m_listVersion;
  HistoryView busy = value();
  busy.value->loadingMore = true;
  setValue(std::move(busy));

  QPointer<HistoryNotifier> self(this);
  Result<HistoryState> page = co_await load(cursor);
  if (!self) co_return true;
  // The list was replaced meanwhile (a refresh, a new period): this page belongs to the old one.
  if (generation != m_generation || version != m_listVersion) co_return true;
  HistoryView view = value();
  if (const HistoryState *more = page.value()) {
    HistoryState next;
    next.items = before.items + more->items;
    next.hasMore = more->hasMore;
    view.value = std::move(next);
    setValue(std::move(view));
    co_return true;
  }
  view.value = before;
  setValue(std::move(view));
  co_return false;
}

QCoro::Task<std::optional<AppError>> HistoryNotifier::refresh() {
  if (!m_branchId) co_return std::nullopt;
  const std::uint64_t generation = m_generation;
  const std::uint64_t ticket = ++m_issued;
  QPointer<HistoryNotifier> self(this);
  Result<HistoryState> outcome = co_await load();
  if (!self || generation != m_generation || ticket <= m_applied) co_return std::nullopt;
  std::optional<AppError> failure;
  // The error is copied out before the next line moves the outcome away.
  if (const AppError *error = outcome.error()) failure = *error;
  applyWhole(ticket, std::move(outcome), false);
  co_return failure;
}

void HistoryNotifier::onEvent(const RealtimeEvent &event) {
  if (event.type != QLatin1String("session.closed")) return;
  // An event without a branch id counts for whichever branch is selected.
  if (event.branchId && event.branchId != m_branchId) return;
  // Starting a running timer restarts it: closings at 0 and 300 ms lead to one refresh at 700 ms.
  m_refreshTimer.start();
}
