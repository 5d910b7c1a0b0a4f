#pragma once

#include <QImage>

// An image whose middle columns are all the same kept as its two ends and one of those
// columns: a tall or wide panel's layers take the width of their corners, not of the panel.
struct ColumnSlices {
  QImage ends;   // the columns before the run, one of the run, the columns after it
  int left = 0;  // columns before the run
  int width = 0;
  bool sliced() const { return ends.width() != width; }
  qsizetype bytes() const { return ends.sizeInBytes(); }
};

// `image` cut around the longest run of equal columns through its middle; kept whole when
// the run is too short to be worth it.
ColumnSlices sliceColumns(const QImage &image);
// The image again, pixel for pixel.
QImage joinColumns(const ColumnSlices &slices);
