#pragma once

#include <QMarginsF>
#include <Qt>

// Where a page's column stands when it is narrower than the room between the insets.
enum class ColumnPlace {
  readingStart,  // At the start inset: the left one, the right one in right-to-left.
  centred,       // In the middle of the page, never nearer an edge than that side's inset.
};

// Where a page lays its header and its content across its width: between the page insets, at
// most `limit` wide (0: as wide as the insets leave). Absolute left and right, as the insets
// are.
struct PageColumn {
  int left = 0;
  int width = 0;
  int right() const { return left + width; }  // One past the last pixel.
  bool operator==(const PageColumn &) const = default;
};

PageColumn pageColumn(int pageWidth, const QMarginsF &insets, int limit, ColumnPlace place,
                      Qt::LayoutDirection direction);
