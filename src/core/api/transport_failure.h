#pragma once

#include "core/api/app_error.h"
#include "models/json.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

// A request that did not succeed, as the transport saw it; appErrorFromTransport makes the
// AppError that callers receive.
struct TransportFailure {
  // An answer of the server with a failure status.
  struct Response {
    int status = 0;
    // The body decoded as JSON, or its raw text when it is not JSON (an HTML error page).
    std::variant<Json, QString> body = QString();
  };

  // None when the server never answered.
  std::optional<Response> response;
  // Without a response: "connectionTimeout", "sendTimeout", "receiveTimeout",
  // "connectionError", "cancel" or "unknown".
  QString kind = QStringLiteral("unknown");
  // An error that a step of the transport already decided on (a failed renewal).
  std::optional<AppError> cause;

  // The body as the server sent it: JSON when it parses, else its text.
  static std::variant<Json, QString> decodeBody(const QByteArray &bytes);
};
