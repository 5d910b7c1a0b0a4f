#pragma once

#include "core/api/app_error.h"
#include "core/api/result.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <variant>

namespace run_guarded_detail {
template <class T>
struct ValueOf {
  using type = T;
};
template <>
struct ValueOf<void> {
  using type = std::monostate;
};
}  // namespace run_guarded_detail

// Awaits the call once and turns whatever it raises into a Failure: an AppError as it is,
// any other exception as a GenericError with its text. Never raises itself.
template <class T>
QCoro::Task<Result<typename run_guarded_detail::ValueOf<T>::type>> runGuarded(QCoro::Task<T> call) {
  using Value = typename run_guarded_detail::ValueOf<T>::type;
  std::optional<AppError> error;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(call);
      co_return Success<Value>{Value{}};
    } else {
      // Awaited into a local first: GCC 12 destroys a co_await result inside a braced
      // initialiser twice.
      Value value = co_await std::move(call);
      co_return Success<Value>{std::move(value)};
    }
  } catch (const AppError &raised) {
    error = raised;
  } catch (const std::exception &raised) {
    error = GenericError{QString::fromUtf8(raised.what())};
  } catch (...) {
    error = GenericError{QStringLiteral("unknown exception")};
  }
  co_return Failure{std::move(*error)};
}
