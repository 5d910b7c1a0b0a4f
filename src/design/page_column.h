#pragma once

#include <QMarginsF>

// Where a page lays its header and its content across its width: between the page insets, at
// most `limit` wide (0: as wide as the insets leave), centred in the page. Absolute left and
// right, as the insets are.
struct PageColumn {
  int left = 0;
  int width = 0;
  int right() const { return left + width; }  // One past the last pixel.
  bool operator==(const PageColumn &) const = default;
};

PageColumn pageColumn(int pageWidth, const QMarginsF &insets, int limit);
