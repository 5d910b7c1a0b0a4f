#pragma once

#include "models/json.h"

#include <string_view>

// Deepest nesting of objects and lists read from outside. Copying or printing a value
// recurses once per level, so a body nested a hundred thousand deep would overflow the stack
// long after it was read; it is refused while it is read instead.
inline constexpr int kMaxJsonDepth = 256;

// The JSON value of `text`, or a discarded value (`is_discarded()`) when the text is not
// JSON or nests deeper than kMaxJsonDepth. Every answer and message from outside is read here.
Json parseJsonText(std::string_view text);
