#pragma once

#include "http_exchange.h"
#include "session_registry.h"

#include <optional>

// The refusal for a request without a usable access token, or none (and the principal) when the
// token is valid: 401 "unauthorized" when missing, unknown or expired, "invalid_session" when
// revoked.
std::optional<HttpReply> checkBearer(const SessionRegistry &sessions, const HttpRequest &request,
                                     Principal *principal);
