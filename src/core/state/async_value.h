#pragma once

#include "core/api/app_error.h"

#include <optional>
#include <utility>

// The state of something loaded from the server: nothing yet (loading), a value, or an
// error. A reload keeps the value it had, so a live list never falls back to "loading".
template <class T>
class AsyncValue {
 public:
  AsyncValue() = default;  // loading, nothing known yet
  static AsyncValue data(T value) {
    AsyncValue v;
    v.m_value = std::move(value);
    return v;
  }
  static AsyncValue failed(AppError error) {
    AsyncValue v;
    v.m_error = std::move(error);
    return v;
  }

  bool isLoading() const { return !m_value && !m_error; }
  bool hasValue() const { return m_value.has_value(); }
  bool hasError() const { return m_error.has_value(); }
  // The value when there is one, else null.
  const T *valueOrNull() const { return m_value ? &*m_value : nullptr; }
  const std::optional<AppError> &error() const { return m_error; }
  // Readers that show a default meanwhile (an empty list while none is loaded).
  T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }

 private:
  std::optional<T> m_value;
  std::optional<AppError> m_error;
};
