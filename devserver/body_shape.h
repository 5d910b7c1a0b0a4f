#pragma once

#include "http_exchange.h"

#include <optional>
#include <vector>

// The JSON types of the fields a route reads from its body, checked before the route runs, so
// that a value of the wrong type is refused as such rather than read as missing or as a default.
enum class JsonKind { Text, Number, Flag, List, Object };

struct FieldShape {
  const char *name;
  JsonKind kind;
  bool nullable = true;  // null counts as absent
};

using BodyShape = std::vector<FieldShape>;

// 400 "invalid_body" when `body` is not an object, 400 "invalid_type" (details "field" and
// "expected") for the first field of another type; `path` prefixes the field's name
// ("items[2].").
std::optional<HttpReply> checkBodyShape(const Json &body, const BodyShape &shape,
                                        const std::string &path = {});
