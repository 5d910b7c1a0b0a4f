/*
 * Derives a table's state from the age of its open bill, and reads the age limit from the
 * settings.
 */
#include "features/floor/table_state.h"

#include <cmath>

TableState tableStateOf(const TableInfo &table, const DateTime &now,
                        std::chrono::microseconds attentionAfter) {
  const auto &bill = table.bill();
  if (!bill) return TableState::free;
  const qint64 open = now.microsecondsSinceEpoch() - bill->openedAt().microsecondsSinceEpoch();
  // Reaching the limit exactly already counts as attention; with a positive limit, an opening time
  // ahead of `now` counts as occupied.
  return open < attentionAfter.count() ? TableState::occupied : TableState::attention;
}

std::chrono::minutes attentionAfterOf(const Json &floorSettings) {
  constexpr std::chrono::minutes fallback{45};
  if (!floorSettings.is_object()) return fallback;
  const auto it = floorSettings.find("attention_minutes");
  if (it == floorSettings.end() || !it->is_number()) return fallback;
  const double minutes = it->get<double>();
  if (!std::isfinite(minutes) || minutes < 5 || minutes > 600) return fallback;
  // The fraction is dropped, so 45.9 becomes 45.
  return std::chrono::minutes(static_cast<qint64>(minutes));
}
