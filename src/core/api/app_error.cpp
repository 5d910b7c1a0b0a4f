/*
 * Builds the printed form of an error, the name of its kind with the message in brackets.
 * Construction stores it once for what() and the ostream operator; the QDebug operator builds it
 * afresh.
 */
#include "core/api/app_error.h"

namespace {
// A kind added to the variant needs its own specialisation, or toString() prints no name before
// the bracket.
template <class>
constexpr const char *kindName = nullptr;
template <>
constexpr const char *kindName<GenericError> = "GenericError";
template <>
constexpr const char *kindName<SessionExpiredError> = "SessionExpiredError";
template <>
constexpr const char *kindName<NetworkError> = "NetworkError";
template <>
constexpr const char *kindName<ApiError> = "ApiError";
}  // namespace

AppError::AppError(Kind kind) : m_kind(std::move(kind)) {
  // what() must not allocate, so the printed form is made once.
  m_printed = toString().toStdString();
}

const QString &AppError::message() const {
  // The spelled-out reference return type matters: a deduced one would return a copy and leave the
  // caller a dangling reference.
  return std::visit([](const auto &error) -> const QString & { return error.message; }, m_kind);
}

QString AppError::toString() const {
  return std::visit(
      [](const auto &error) {
        using T = std::decay_t<decltype(error)>;
        return QStringLiteral("%1(%2)").arg(QLatin1String(kindName<T>), error.message);
      },
      m_kind);
}

std::ostream &operator<<(std::ostream &os, const AppError &error) {
  return os << error.what();
}

QDebug operator<<(QDebug debug, const AppError &error) {
  QDebugStateSaver saver(debug);
  debug.noquote() << error.toString();
  return debug;
}
