#pragma once

#include "core/api/result.h"
#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "features/activity/activity_state.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <cstdint>
#include <optional>

class ActivityActorFilter;
class ActivityRepository;
class StateScope;

// activityProvider: the activity log page by page for the person of the actor filter. A
// change of the filter starts again from the first page. Every answer carries the generation
// it was asked for, so a page of an earlier filter never lands in the list of a later one.
class ActivityNotifier : public NotifierBase {
 public:
  explicit ActivityNotifier(StateScope &scope);
  ActivityNotifier(ActivityRepository &repository, ActivityActorFilter &filter);

  const AsyncValue<ActivityState> &value() const { return m_state; }
  // A first page is on its way for a new filter (or a retry): the earlier list is not its.
  bool isComputing() const { return m_computing; }
  const std::optional<QString> &actorId() const { return m_actorId; }

  // Starts again from the first page for the current filter (the error view's retry).
  void invalidate();
  // Appends the next page; false when it failed (the list stays as it was).
  QCoro::Task<bool> loadMore();
  // Loads the first page again while the shown list stays; a failure keeps it and is
  // returned, unless a new filter came meanwhile.
  QCoro::Task<std::optional<AppError>> refresh();

 private:
  QCoro::Task<Result<ActivityState>> load(std::optional<DateTime> before);
  QCoro::Task<> compute();
  void set(AsyncValue<ActivityState> state);

  ActivityRepository &m_repository;
  ActivityActorFilter &m_filter;
  AsyncValue<ActivityState> m_state;
  std::optional<QString> m_actorId;
  std::uint64_t m_generation = 0;
  bool m_computing = false;
};
