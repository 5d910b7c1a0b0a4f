#pragma once

#include "models/json.h"

#include <QString>

#include <optional>

// One message the server pushed. A plain record: no value comparison.
struct RealtimeEvent {
  QString type;
  std::optional<QString> branchId;
  Json data = Json::object();

  // None for a frame that is no JSON object, a greeting ("hello"), or fields of the wrong
  // kind.
  static std::optional<RealtimeEvent> fromMessage(const QString &message);
};
