/*
 * Turns one text message into an event, or into nothing when it should be ignored.
 */
#include "core/realtime/realtime_event.h"

#include "models/json_parse.h"

std::optional<RealtimeEvent> RealtimeEvent::fromMessage(const QString &message) {
  const QByteArray bytes = message.toUtf8();
  // The view points into the byte array, which must outlive the parse.
  const Json json = parseJsonText(std::string_view(bytes.constData(), size_t(bytes.size())));
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  RealtimeEvent event;
  // A missing or null type is accepted and leaves the text empty; a number here rejects the whole
  // message.
  if (const auto type = json.find("type"); type != json.end() && !type->is_null()) {
    if (!type->is_string()) return std::nullopt;
    event.type = QString::fromStdString(type->get<std::string>());
  }
  if (event.type == QLatin1String("hello")) return std::nullopt;
  if (const auto branch = json.find("branch_id"); branch != json.end() && !branch->is_null()) {
    if (!branch->is_string()) return std::nullopt;
    event.branchId = QString::fromStdString(branch->get<std::string>());
  }
  if (const auto data = json.find("data"); data != json.end() && !data->is_null()) {
    if (!data->is_object()) return std::nullopt;
    // Without data the event keeps its default empty object.
    event.data = *data;
  }
  return event;
}
