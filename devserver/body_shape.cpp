/*
 * Compares a body's fields with the kinds a route declares and answers with the first mismatch, in
 * the order of the shape. Absent fields and fields the shape does not name pass, so a handler must
 * still check for what it requires.
 */
#include "body_shape.h"

namespace {
bool isOf(const Json &value, JsonKind kind) {
  switch (kind) {
    case JsonKind::Text:
      return value.is_string();
    case JsonKind::Number:
      return value.is_number();
    case JsonKind::Flag:
      return value.is_boolean();
    case JsonKind::List:
      return value.is_array();
    case JsonKind::Object:
      return value.is_object();
  }
  // Reached only by a value outside the enum, as each kind returns above.
  return false;
}

const char *nameOf(JsonKind kind) {
  switch (kind) {
    case JsonKind::Text:
      return "text";
    case JsonKind::Number:
      return "number";
    case JsonKind::Flag:
      return "boolean";
    case JsonKind::List:
      return "list";
    case JsonKind::Object:
      return "object";
  }
  return "";
}
}  // namespace

std::optional<HttpReply> checkBodyShape(const Json &body, const BodyShape &shape,
                                        const std::string &path) {
  // An empty path means the whole body; otherwise the value is a nested one. The path must then
  // end in a separator, which is cut off for the report: "items[2]." becomes "items[2]".
  if (!body.is_object()) {
    if (path.empty())
      return HttpReply::error(400, QStringLiteral("invalid_body"),
                              QStringLiteral("The body must be a JSON object."));
    return HttpReply::error(400, QStringLiteral("invalid_type"),
                            QStringLiteral("A value has the wrong type."),
                            {{"field", path.substr(0, path.size() - 1)}, {"expected", "object"}});
  }
  for (const FieldShape &field : shape) {
    auto it = body.find(field.name);
    // A null is accepted only where the field is nullable.
    if (it == body.end() || (it->is_null() && field.nullable) || isOf(*it, field.kind)) continue;
    return HttpReply::error(400, QStringLiteral("invalid_type"),
                            QStringLiteral("\"%1\" must be a %2.")
                                .arg(QString::fromStdString(path + field.name),
                                     QString::fromLatin1(nameOf(field.kind))),
                            {{"field", path + field.name}, {"expected", nameOf(field.kind)}});
  }
  return std::nullopt;
}
