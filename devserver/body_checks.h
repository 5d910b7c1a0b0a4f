#pragma once

#include "http_exchange.h"

// Checks of a request body that run before anything parses it.
namespace body_checks {

// Whether the request says its body is JSON ("application/json", any parameters).
bool declaresJson(const HttpRequest &request);

// Whether the text nests arrays and objects deeper than `limit`, strings skipped. Parsing and
// copying such a text recurses once per level, so it is refused unread.
bool nestsDeeperThan(QByteArrayView text, int limit);

}  // namespace body_checks
