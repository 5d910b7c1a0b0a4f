#include "models/json_parse.h"

namespace {
struct JsonNestedTooDeep {};
}  // namespace

Json parseJsonText(std::string_view text) {
  // The parser keeps its own stack, so reading deep text is safe; the callback stops it at
  // the first container past the bound, before a deep value exists.
  const Json::parser_callback_t bounded = [](int depth, Json::parse_event_t event, Json &) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kMaxJsonDepth)
      throw JsonNestedTooDeep{};
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), bounded, false);
  } catch (const JsonNestedTooDeep &) {
    return Json(Json::value_t::discarded);
  }
}
