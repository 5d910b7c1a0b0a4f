#pragma once

#include "core/api/result.h"
#include "core/state/async_value.h"
#include "core/state/load_flight.h"
#include "core/state/notifier.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>

// A state holder loaded through a repository. Answers do not arrive in the order their
// requests left, so every load and every direct assignment takes a ticket:
// - a rebuild (new arguments) drops every answer of the loads that started before it;
// - a value is applied only when no value of a later ticket is shown;
// - a failure never removes a shown value: it shows only while there is none, and the
//   caller that asked hears of it, unless something newer already stands in its place.
// Asking for the same data while a load for it runs joins that load.
template <class T>
class AsyncNotifier : public NotifierBase {
 public:
  // What the caller of a load hears: the failure, when its load failed and counts.
  using Outcome = std::optional<AppError>;

  explicit AsyncNotifier(QObject *parent = nullptr) : NotifierBase(parent) {
    m_invalidateTimer.setSingleShot(true);
    m_invalidateTimer.setInterval(0);
    QObject::connect(&m_invalidateTimer, &QTimer::timeout, this, [this] { refreshOnce(); });
  }

  const AsyncValue<T> &value() const { return m_state; }

  // The current data: joins a load for the same arguments that runs, else loads.
  QCoro::Task<Outcome> reload() {
    if (m_running && !m_running->settled()) return join(m_running);
    return start(false);
  }

  // Loads now even while a load runs: the data changed after that one left (a save).
  QCoro::Task<Outcome> refresh() { return start(false); }

  // Loads for new arguments: no answer of an earlier load is shown from now on, and the
  // value shown stays beside a failure until the new arguments' value comes.
  QCoro::Task<Outcome> rebuild() { return start(true); }

  // "Invalidate": the data changed; load once soon. Any number of calls make one load, and
  // one that comes while a load runs makes one more after it, as that one may predate it.
  void invalidate() { m_invalidateTimer.start(); }

  // Puts a value known to be current (an action's answer) in place; loads that started
  // before it can no longer replace it.
  void setData(T value) {
    m_shownTicket = ++m_issued;
    m_state = AsyncValue<T>::data(std::move(value));
    emit changed();
  }

 protected:
  virtual QCoro::Task<Result<T>> fetch() = 0;

  // How a fresh load ended: whether its own value is now shown, and what its caller hears.
  struct Landing {
    bool shown = false;
    Outcome failure;
  };
  QCoro::Task<Landing> refreshShown() {
    std::shared_ptr<LoadFlight> flight = begin(false);
    if (!flight->settled()) co_await qCoro(flight.get(), &LoadFlight::finished);
    co_return Landing{flight->applied(), flight->outcome()};
  }

 private:
  static QCoro::Task<Outcome> join(std::shared_ptr<LoadFlight> flight) {
    if (!flight->settled()) co_await qCoro(flight.get(), &LoadFlight::finished);
    co_return flight->outcome();
  }

  QCoro::Task<Outcome> start(bool newArguments) { return join(begin(newArguments)); }

  std::shared_ptr<LoadFlight> begin(bool newArguments) {
    const std::uint64_t ticket = ++m_issued;
    if (newArguments) m_floor = ticket;
    auto flight = std::make_shared<LoadFlight>();
    m_running = flight;
    land(ticket, flight);
    return flight;
  }

  QCoro::Task<> land(std::uint64_t ticket, std::shared_ptr<LoadFlight> flight) {
    QPointer<AsyncNotifier> self(this);
    Result<T> result = co_await fetch();
    if (!self) {
      flight->settle(std::nullopt);
      co_return;
    }
    bool again = false;
    if (m_running == flight) {
      m_running.reset();
      again = std::exchange(m_refreshQueued, false);
    }
    // A watcher may let this holder go while it takes the change.
    const std::uint64_t shownBefore = m_shownTicket;
    const Outcome outcome = apply(ticket, std::move(result));
    const bool applied = self && m_shownTicket == ticket && shownBefore != ticket;
    if (self && again) refreshOnce();
    flight->settle(outcome, applied);
  }

  Outcome apply(std::uint64_t ticket, Result<T> result) {
    // Outdated: new arguments came, or a newer value is shown.
    if (ticket < m_floor || ticket < m_shownTicket) return std::nullopt;
    if (const T *loaded = result.value()) {
      m_shownTicket = ticket;
      m_state = AsyncValue<T>::data(*loaded);
      emit changed();
      return std::nullopt;
    }
    if (!m_state.hasValue()) {
      m_state = AsyncValue<T>::failed(*result.error());
      emit changed();
    }
    return *result.error();
  }

  void refreshOnce() {
    if (m_running && !m_running->settled()) {
      m_refreshQueued = true;
      return;
    }
    start(false);
  }

  AsyncValue<T> m_state;
  std::uint64_t m_issued = 0;
  std::uint64_t m_shownTicket = 0;  // the ticket of the value shown
  std::uint64_t m_floor = 0;        // the ticket of the latest rebuild
  std::shared_ptr<LoadFlight> m_running;
  bool m_refreshQueued = false;
  QTimer m_invalidateTimer;
};
