#pragma once

#include <QImage>

class QPainter;
class QPointF;
class QRect;

// An image whose middle columns are all the same kept as its two ends and one of those
// columns: a tall or wide panel's layers take the width of their corners, not of the panel.
struct ColumnSlices {
  QImage ends;   // the columns before the run, one of the run, the columns after it
  int left = 0;  // columns before the run
  int width = 0;
  bool sliced() const { return ends.width() != width; }
  // How many columns repeat (none when kept whole).
  int run() const { return sliced() ? width - ends.width() + 1 : 0; }
  qsizetype bytes() const { return ends.sizeInBytes(); }
};

// `image` cut around the longest run of equal columns through its middle; kept whole when
// the run is too short to be worth it.
ColumnSlices sliceColumns(const QImage &image);
// The image again, pixel for pixel.
QImage joinColumns(const ColumnSlices &slices);
// The part `source` of the image (its own pixels) drawn with its top-left at `at`, as
// `drawImageInBands` draws it from the joined image and with the same pixels, but from the
// ends, and the run as rectangles of one colour: nothing as large as the image is put
// together, and a run blends no image.
void drawColumnSlices(QPainter &painter, const QPointF &at, const ColumnSlices &slices,
                      const QRect &source);
