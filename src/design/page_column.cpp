#include "design/page_column.h"

#include <algorithm>
#include <cmath>

PageColumn pageColumn(int pageWidth, const QMarginsF &insets, int limit) {
  const int start = int(std::lround(insets.left()));
  const int end = int(std::lround(insets.right()));
  const int room = std::max(0, pageWidth - start - end);
  const int width = limit > 0 ? std::min(room, limit) : room;
  // Centred in the window, yet never closer to an edge than that side's inset.
  const int centred = (pageWidth - width) / 2;
  return {std::clamp(centred, start, std::max(start, pageWidth - end - width)), width};
}
