/*
 * Divides as floating point before rounding, so a rise from 200 to 225 gives 12.5 and returns 13.
 */
#include "features/reports/percent_change.h"

#include <cmath>

std::optional<qint64> percentChange(qint64 current, std::optional<qint64> previous) {
  if (!previous || *previous == 0) return std::nullopt;
  const double change = double(current - *previous) * 100.0 / double(*previous);
  return qint64(std::round(change));  // std::round takes halves away from zero
}
