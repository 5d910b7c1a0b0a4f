#pragma once

#include "core/api/app_error.h"

#include <type_traits>
#include <utility>
#include <variant>

template <class T>
struct Success {
  T value;
};

struct Failure {
  AppError error;
};

// What a repository call gives instead of raising: a value or the error that stopped it.
// A call without a value yields Result<std::monostate>.
template <class T>
class Result {
 public:
  Result(Success<T> success) : m_outcome(std::move(success)) {}
  Result(Failure failure) : m_outcome(std::move(failure)) {}

  bool isSuccess() const { return std::holds_alternative<Success<T>>(m_outcome); }
  // The value of a Success, else null.
  const T *value() const {
    const auto *success = std::get_if<Success<T>>(&m_outcome);
    return success ? &success->value : nullptr;
  }
  // The error of a Failure, else null.
  const AppError *error() const {
    const auto *failure = std::get_if<Failure>(&m_outcome);
    return failure ? &failure->error : nullptr;
  }

  // Calls onSuccess with the value or onFailure with the error and returns what it returns.
  template <class OnSuccess, class OnFailure>
  auto when(OnSuccess &&onSuccess, OnFailure &&onFailure) const {
    if (const auto *success = std::get_if<Success<T>>(&m_outcome))
      return std::forward<OnSuccess>(onSuccess)(success->value);
    return std::forward<OnFailure>(onFailure)(std::get<Failure>(m_outcome).error);
  }

 private:
  std::variant<Success<T>, Failure> m_outcome;
};
