/*
 * Works out a page column's left edge and width.
 */
#include "design/page_column.h"

#include <algorithm>
#include <cmath>

PageColumn pageColumn(int pageWidth, const QMarginsF &insets, int limit, ColumnPlace place,
                      Qt::LayoutDirection direction) {
  const int start = int(std::lround(insets.left()));
  const int end = int(std::lround(insets.right()));
  const int room = std::max(0, pageWidth - start - end);
  const int width = limit > 0 ? std::min(room, limit) : room;
  // Never less than start, as std::clamp needs ordered bounds even when the insets exceed the
  // page.
  const int last = std::max(start, pageWidth - end - width);
  if (place == ColumnPlace::readingStart)
    return {direction == Qt::RightToLeft ? last : start, width};
  // Page 1000, insets 300 and 0, limit 600: centred is 200, clamped to 300.
  const int centred = (pageWidth - width) / 2;
  return {std::clamp(centred, start, last), width};
}
