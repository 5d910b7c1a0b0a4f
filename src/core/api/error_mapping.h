#pragma once

#include "core/api/app_error.h"
#include "core/api/transport_failure.h"
#include "models/json.h"

#include <QString>

#include <optional>

// The "code" of an error body {"error": {"code": ...}}; none when the body has no such
// object. Throws when "code" is present but not a text.
std::optional<QString> errorCodeOf(const Json &body);

// The AppError a failed request gives. Throws (a JSON type error) when the error body holds
// a "code" or "message" that is not a text or "details" that is not an object.
AppError appErrorFromTransport(const TransportFailure &failure);
