#pragma once

#include <QtGlobal>

#include <optional>

// The change from `previous` to `current` in whole percent, halves away from zero; none when
// there is nothing to compare with (no previous figure, or 0).
std::optional<qint64> percentChange(qint64 current, std::optional<qint64> previous);
