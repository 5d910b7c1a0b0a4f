#pragma once

#include "core/api/result.h"
#include "core/state/async_value.h"
#include "core/state/notifier.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>

#include <cstdint>

// A state holder loaded through a repository. Answers do not arrive in the order their
// requests left: every load and every direct assignment takes a ticket, and a result is
// applied only when nothing that started later has been applied, so a slow reply never
// overwrites newer state. A failed reload after a value was shown is dropped silently.
template <class T>
class AsyncNotifier : public NotifierBase {
 public:
  explicit AsyncNotifier(QObject *parent = nullptr) : NotifierBase(parent) {
    m_invalidateTimer.setSingleShot(true);
    m_invalidateTimer.setInterval(0);
    QObject::connect(&m_invalidateTimer, &QTimer::timeout, this, [this] { reload(); });
  }

  const AsyncValue<T> &value() const { return m_state; }

  // Loads again; the returned task completes when this load has been applied or dropped.
  QCoro::Task<> reload() { co_await load(false); }

  // Loads as a fresh build (new arguments): a failure shows as the error even while an older
  // value is held, since that value belongs to the old arguments.
  QCoro::Task<> rebuild() { co_await load(true); }

  // Loads again and tells whether this load's value is now shown.
  QCoro::Task<bool> load(bool failureReplaces = false) {
    const std::uint64_t ticket = ++m_issued;
    QPointer<AsyncNotifier> self(this);
    Result<T> result = co_await fetch();
    if (!self) co_return false;
    if (ticket <= m_applied) co_return false;  // something newer is already shown
    if (const T *loaded = result.value()) {
      m_applied = ticket;
      m_state = AsyncValue<T>::data(*loaded);
      emit changed();
      co_return true;
    }
    if (failureReplaces || !m_state.hasValue()) {
      m_applied = ticket;
      m_state = AsyncValue<T>::failed(*result.error());
      emit changed();
    }
    co_return false;
  }

  // "Invalidate": reload soon; any number of calls before it starts make one load.
  void invalidate() { m_invalidateTimer.start(); }

  // Puts a value known to be current (an action's answer) in place; loads that started
  // before it can no longer replace it.
  void setData(T value) {
    m_applied = ++m_issued;
    m_state = AsyncValue<T>::data(std::move(value));
    emit changed();
  }

 protected:
  virtual QCoro::Task<Result<T>> fetch() = 0;

 private:
  AsyncValue<T> m_state;
  std::uint64_t m_issued = 0;
  std::uint64_t m_applied = 0;
  QTimer m_invalidateTimer;
};
