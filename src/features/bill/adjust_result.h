#pragma once

#include "models/adjust_reason.h"

#include <QMetaType>
#include <QString>

#include <optional>

// The answer of the reason dialog: the reason and note, and the value when one was asked.
struct AdjustResult {
  AdjustReason reason;
  std::optional<QString> kind;  // "percent" or "amount"
  std::optional<qint64> value;  // a whole percentage, or minor units
};

Q_DECLARE_METATYPE(AdjustResult)
