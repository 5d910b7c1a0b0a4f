#pragma once

#include "models/json.h"

#include <string_view>

// Test JSON written as text, so cases read like the server's answers.
inline Json parseJson(std::string_view text) {
  return Json::parse(text);
}

// The object with one more key set (or replaced).
inline Json with(Json object, const char *key, Json value) {
  object[key] = std::move(value);
  return object;
}

// The object without a key.
inline Json without(Json object, const char *key) {
  object.erase(key);
  return object;
}
