#pragma once

#include <QCoro/QCoroTask>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace testing_support {

struct TaskTimedOut : std::runtime_error {
  TaskTimedOut() : std::runtime_error("task did not complete before the timeout") {}
};

namespace detail {
template <class T>
struct TaskOutcome {
  bool done = false;
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
  std::exception_ptr error;
  QEventLoop *loop = nullptr;
};

template <class T>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      outcome->value = true;
    } else {
      outcome->value.emplace(co_await std::move(task));
    }
  } catch (...) {
    outcome->error = std::current_exception();
  }
  outcome->done = true;
  if (outcome->loop) outcome->loop->quit();
}
}  // namespace detail

// Runs a coroutine on the event loop until it completes; throws TaskTimedOut when it
// does not complete in time (the task is left running, its state stays alive).
template <class T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  auto outcome = std::make_shared<detail::TaskOutcome<T>>();
  QEventLoop loop;
  outcome->loop = &loop;
  detail::drive<T>(std::move(task), outcome);
  if (!outcome->done) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeout);
    loop.exec();
  }
  outcome->loop = nullptr;
  if (!outcome->done) throw TaskTimedOut();
  if (outcome->error) std::rethrow_exception(outcome->error);
  if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
}

// Runs the event loop until `condition` holds or the timeout passes; returns whether it held.
// The condition is read once what was pending has been handled, and between events the thread
// sleeps rather than spins, so a waiting test leaves the cores to the work it waits for and to
// the tests beside it; the tick wakes it for a condition that no event of this thread
// announces.
template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  if (condition()) return true;
  QElapsedTimer clock;
  clock.start();
  QTimer tick;
  tick.start(std::chrono::milliseconds(5));
  while (true) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (condition()) return true;
    if (clock.elapsed() > timeout.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace testing_support
