/*
 * Turns a failed transport outcome into the AppError callers see. A cause already known wins;
 * without one, a missing response becomes a NetworkError and a response becomes an ApiError,
 * filled from the body's error object or, if there is none, from the status alone.
 */
#include "core/api/error_mapping.h"

#include "models/json_parse.h"

#include <stdexcept>

namespace {
const Json *errorObjectOf(const Json &body) {
  if (!body.is_object()) return nullptr;
  const auto it = body.find("error");
  if (it == body.end() || !it->is_object()) return nullptr;
  return &*it;
}

// An absent key reads as empty text; a present value that is not a string makes get() throw.
QString textAt(const Json &object, const char *key) {
  const auto it = object.find(key);
  if (it == object.end()) return {};
  return QString::fromStdString(it->get<std::string>());
}
}  // namespace

std::variant<Json, QString> TransportFailure::decodeBody(const QByteArray &bytes) {
  Json decoded = parseJsonText(std::string_view(bytes.constData(), size_t(bytes.size())));
  // Text that is not JSON is kept as a string, so the mapping below finds no error object in it.
  if (decoded.is_discarded()) return QString::fromUtf8(bytes);
  return decoded;
}

std::optional<QString> errorCodeOf(const Json &body) {
  const Json *error = errorObjectOf(body);
  if (!error || !error->contains("code")) return std::nullopt;
  return textAt(*error, "code");
}

AppError appErrorFromTransport(const TransportFailure &failure) {
  if (failure.cause) return *failure.cause;
  if (!failure.response) return NetworkError{failure.kind};

  const int status = failure.response->status;
  const Json *body = std::get_if<Json>(&failure.response->body);
  if (const Json *error = body ? errorObjectOf(*body) : nullptr) {
    ApiError api;
    api.status = status;
    api.code = error->contains("code") ? textAt(*error, "code") : QStringLiteral("unknown");
    api.message = textAt(*error, "message");
    if (const auto details = error->find("details"); details != error->end()) {
      // An explicit null counts as present and throws too.
      if (!details->is_object())
        throw std::invalid_argument("error details of the answer are not an object");
      api.details = *details;
    }
    return api;
  }
  // A 502 with an HTML body gives the message "HTTP 502" and the code "http_502".
  return ApiError{QStringLiteral("HTTP %1").arg(status), status,
                  QStringLiteral("http_%1").arg(status), Json::object()};
}
