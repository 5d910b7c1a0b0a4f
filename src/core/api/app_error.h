#pragma once

#include "models/json.h"

#include <QDebug>
#include <QString>

#include <exception>
#include <ostream>
#include <string>
#include <variant>

// An unexpected exception, carried with its text.
struct GenericError {
  QString message;
  friend bool operator==(const GenericError &, const GenericError &) = default;
};

// The sign-in can no longer be renewed; the message is always "session_expired".
struct SessionExpiredError {
  QString message = QStringLiteral("session_expired");
  friend bool operator==(const SessionExpiredError &, const SessionExpiredError &) = default;
};

// No response at all; the message names the kind of transport failure.
struct NetworkError {
  QString message;
  friend bool operator==(const NetworkError &, const NetworkError &) = default;
};

// A failure answer of the server, or a check the client makes itself.
struct ApiError {
  QString message;
  int status = 0;
  QString code;
  Json details = Json::object();
  friend bool operator==(const ApiError &, const ApiError &) = default;
};

// Every failure that reaches a caller. A closed family over the four kinds above; it is
// thrown inside coroutines and caught by runGuarded.
class AppError : public std::exception {
 public:
  using Kind = std::variant<GenericError, SessionExpiredError, NetworkError, ApiError>;

  AppError(GenericError error) : AppError(Kind(std::move(error))) {}
  AppError(SessionExpiredError error) : AppError(Kind(std::move(error))) {}
  AppError(NetworkError error) : AppError(Kind(std::move(error))) {}
  AppError(ApiError error) : AppError(Kind(std::move(error))) {}

  const Kind &kind() const { return m_kind; }
  const QString &message() const;

  template <class T>
  bool is() const {
    return std::holds_alternative<T>(m_kind);
  }
  // The variant when the error is one, else null.
  template <class T>
  const T *as() const {
    return std::get_if<T>(&m_kind);
  }

  // "ApiError(message)": the variant's name and its message.
  QString toString() const;
  const char *what() const noexcept override { return m_printed.c_str(); }

  friend bool operator==(const AppError &a, const AppError &b) { return a.m_kind == b.m_kind; }

 private:
  explicit AppError(Kind kind);

  Kind m_kind;
  std::string m_printed;
};

std::ostream &operator<<(std::ostream &os, const AppError &error);
QDebug operator<<(QDebug debug, const AppError &error);
