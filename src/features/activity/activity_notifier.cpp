/*
 * Holds the loaded part of the log and publishes each change of it through set(). compute() starts
 * a list for the current filter, loadMore() extends it and refresh() replaces it, all three
 * fetching through load(). Only compute() raises m_generation; each of them compares it after
 * waiting and drops its answer if another compute() has begun.
 */
#include "features/activity/activity_notifier.h"

#include "core/state/state_scope.h"
#include "features/common/activity_actor_filter.h"
#include "features/activity/activity_repository.h"

#include <QPointer>

ActivityNotifier::ActivityNotifier(StateScope &scope)
    : ActivityNotifier(scope.read<ActivityRepository>(), scope.read<ActivityActorFilter>()) {}

ActivityNotifier::ActivityNotifier(ActivityRepository &repository, ActivityActorFilter &filter)
    : m_repository(repository), m_filter(filter) {
  listen(filter, this, [this](const std::optional<QString> &) { invalidate(); });
  invalidate();
}

void ActivityNotifier::invalidate() {
  compute();
}

void ActivityNotifier::set(AsyncValue<ActivityState> state) {
  m_state = std::move(state);
  emit changed();
}

QCoro::Task<Result<ActivityState>> ActivityNotifier::load(std::optional<DateTime> before) {
  Result<QList<AuditEntry>> page =
      co_await m_repository.fetchAuditLogs(m_actorId, before, ActivityRepository::kPageSize);
  if (const QList<AuditEntry> *items = page.value()) {
    ActivityState state;
    state.items = *items;
    // A full page means more may follow. If the log ends exactly there, the next load brings no
    // items and turns this off.
    state.hasMore = items->size() == ActivityRepository::kPageSize;
    co_return Success<ActivityState>{std::move(state)};
  }
  co_return Failure{*page.error()};
}

QCoro::Task<> ActivityNotifier::compute() {
  const std::uint64_t generation = ++m_generation;
  // load() reads this member when called, so it is set before the first request.
  m_actorId = m_filter.value();
  m_computing = true;
  emit changed();
  QPointer<ActivityNotifier> self(this);
  Result<ActivityState> first = co_await load(std::nullopt);
  if (!self || generation != m_generation) co_return;
  // Cleared before set(), whose signal lets listeners read both.
  m_computing = false;
  if (const ActivityState *state = first.value())
    set(AsyncValue<ActivityState>::data(*state));
  else
    set(AsyncValue<ActivityState>::failed(*first.error()));
}

QCoro::Task<bool> ActivityNotifier::loadMore() {
  const ActivityState *held = m_state.valueOrNull();
  if (!held || !held->hasMore || held->loadingMore || held->items.isEmpty() || m_computing)
    co_return true;
  // A copy, because set() below replaces the state that `held` points into.
  const ActivityState current = *held;
  const std::uint64_t generation = m_generation;
  ActivityState loading = current;
  loading.loadingMore = true;
  set(AsyncValue<ActivityState>::data(loading));
  QPointer<ActivityNotifier> self(this);
  Result<ActivityState> page = co_await load(current.items.last().createdAt());
  // A page of an earlier filter or list has no place in the one shown now.
  if (!self || generation != m_generation) co_return true;
  // Built on the copy from before loadingMore was set, so a failed page clears that mark too.
  ActivityState next = current;
  if (const ActivityState *loaded = page.value()) {
    next.items.append(loaded->items);
    next.hasMore = loaded->hasMore;
  }
  set(AsyncValue<ActivityState>::data(std::move(next)));
  co_return page.value() != nullptr;
}

QCoro::Task<std::optional<AppError>> ActivityNotifier::refresh() {
  const std::uint64_t generation = m_generation;
  QPointer<ActivityNotifier> self(this);
  Result<ActivityState> first = co_await load(std::nullopt);
  if (!self || generation != m_generation) co_return std::nullopt;
  if (const ActivityState *state = first.value()) {
    set(AsyncValue<ActivityState>::data(*state));
    co_return std::nullopt;
  }
  // The error replaces the state only when there is no list to keep.
  if (!m_state.hasValue()) set(AsyncValue<ActivityState>::failed(*first.error()));
  co_return *first.error();
}
