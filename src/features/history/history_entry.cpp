/*
 * Reads a history entry from one JSON object, which holds the bill's own fields with who opened
 * and closed it beside them.
 */
#include "features/history/history_entry.h"

#include "models/json_reader.h"

HistoryEntry HistoryEntry::fromJson(const Json &json) {
  const JsonReader reader(json, "HistoryEntry");
  std::optional<DateTime> closedAt;
  if (reader.find("closed_at")) closedAt = reader.dateTime("closed_at");
  return HistoryEntry(Bill::fromJson(json), reader.text("opened_by", QString()),
                      reader.optionalText("closed_by"), closedAt);
}
