#pragma once

#include "core/api/flight_signal.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>

// One asynchronous operation whose outcome many callers await: the first caller starts it,
// later callers join it and all of them receive the same value or the same exception.
template <class T>
class SharedFlight {
 public:
  bool running() const { return *m_slot != nullptr; }

  // Joins the running operation, or starts `start()` when none runs.
  template <class Start>
  QCoro::Task<T> join(Start start) {
    std::shared_ptr<State> state = *m_slot;
    if (!state) {
      state = std::make_shared<State>();
      *m_slot = state;
      launch(start(), state, m_slot);
    }
    if (!state->done) co_await qCoro(&state->signal, &FlightSignal::landed);
    if (state->error) std::rethrow_exception(state->error);
    // A copy: QCoro's co_return moves from any lvalue it is given, and others share this one.
    co_return T(*state->value);
  }

  // Waits for the running operation, if any, ignoring its outcome.
  QCoro::Task<> settle() {
    std::shared_ptr<State> state = *m_slot;
    if (state && !state->done) co_await qCoro(&state->signal, &FlightSignal::landed);
  }

 private:
  struct State {
    FlightSignal signal;
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
  };

  // A free-standing frame: it keeps the slot alive, not the flight object.
  static QCoro::Task<> launch(QCoro::Task<T> operation, std::shared_ptr<State> state,
                              std::shared_ptr<std::shared_ptr<State>> slot) {
    try {
      T value = co_await std::move(operation);
      state->value.emplace(std::move(value));
    } catch (...) {
      state->error = std::current_exception();
    }
    state->done = true;
    if (*slot == state) slot->reset();
    emit state->signal.landed();
  }

  std::shared_ptr<std::shared_ptr<State>> m_slot = std::make_shared<std::shared_ptr<State>>();
};
