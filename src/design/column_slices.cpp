#include "design/column_slices.h"

#include "design/image_bands.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Below this many repeated columns the ends are not worth keeping apart.
constexpr int kShortestRun = 64;
// Rows filled at once, below the height at which the raster engine splits a fill across its
// threads.
constexpr int kFillRows = 64;

// Whether every pixel of `line` in [left, right] is `value`: the span equals itself moved by
// one pixel, which the library's memcmp checks many bytes at a time.
bool allEqual(const QRgb *line, int left, int right, QRgb value) {
  return line[left] == value &&
         std::memcmp(line + left, line + left + 1, size_t(right - left) * sizeof(QRgb)) == 0;
}

// The columns either side of `middle` that repeat it in every row, found a row at a time so
// memory is read in order: [left, right]. Most rows repeat the whole run so far; only a row
// that does not is walked pixel by pixel.
std::pair<int, int> repeatedRun(const QImage &image, int middle) {
  int left = 0;
  int right = image.width() - 1;
  for (int y = 0; y < image.height() && right - left + 1 >= kShortestRun; ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    const QRgb value = line[middle];
    if (allEqual(line, left, right, value)) continue;
    int l = middle;
    while (l > left && line[l - 1] == value) --l;
    int r = middle;
    while (r < right && line[r + 1] == value) ++r;
    left = l;
    right = r;
  }
  return {left, right};
}

}  // namespace

ColumnSlices sliceColumns(const QImage &image) {
  ColumnSlices slices{image, image.width(), image.width()};
  if (image.isNull() || image.depth() != 32 || image.width() < kShortestRun + 2) return slices;
  const int middle = image.width() / 2;
  const auto [left, right] = repeatedRun(image, middle);
  if (right - left + 1 < kShortestRun) return slices;
  const int tail = image.width() - right - 1;
  QImage ends(left + 1 + tail, image.height(), image.format());
  ends.setDevicePixelRatio(image.devicePixelRatio());
  for (int y = 0; y < image.height(); ++y) {
    const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    auto *to = reinterpret_cast<QRgb *>(ends.scanLine(y));
    std::memcpy(to, from, size_t(left + 1) * sizeof(QRgb));
    std::memcpy(to + left + 1, from + right + 1, size_t(tail) * sizeof(QRgb));
  }
  return {ends, left, image.width()};
}

QImage joinColumns(const ColumnSlices &slices) {
  if (!slices.sliced()) return slices.ends;
  const QImage &ends = slices.ends;
  QImage image(slices.width, ends.height(), ends.format());
  image.setDevicePixelRatio(ends.devicePixelRatio());
  const int tail = ends.width() - slices.left - 1;
  const int run = slices.run();
  for (int y = 0; y < ends.height(); ++y) {
    const auto *from = reinterpret_cast<const QRgb *>(ends.constScanLine(y));
    auto *to = reinterpret_cast<QRgb *>(image.scanLine(y));
    std::memcpy(to, from, size_t(slices.left) * sizeof(QRgb));
    std::fill(to + slices.left, to + slices.left + run, from[slices.left]);
    std::memcpy(to + slices.left + run, from + slices.left + 1, size_t(tail) * sizeof(QRgb));
  }
  return image;
}

void drawColumnSlices(QPainter &painter, const QPointF &at, const ColumnSlices &slices,
                      const QRect &source) {
  const QRect part = source & QRect(0, 0, slices.width, slices.ends.height());
  if (part.isEmpty()) return;
  const QPoint origin = at.toPoint() - source.topLeft();
  const int runFrom = slices.left;
  const int runTo = slices.left + slices.run();
  // The columns [from, to) of the whole image that fall in `part`, from the ends, whose column
  // `column` holds the whole image's column `from`.
  auto draw = [&](int from, int to, int column) {
    const int first = std::max(from, part.left());
    const int last = std::min(to, part.right() + 1);
    if (first >= last) return;
    drawImageInBands(painter, origin + QPoint(first, part.top()), slices.ends,
                     QRect(column + first - from, part.top(), last - first, part.height()));
  };
  draw(0, runFrom, 0);
  draw(runTo, slices.width, runFrom + 1);
  const int first = std::max(runFrom, part.left());
  const int last = std::min(runTo, part.right() + 1);
  if (first >= last) return;
  // The run: each row one colour across it, filled over rows of the same colour at once. A
  // solid fill blends as the image's pixels would, to the same values.
  const uchar *column = slices.ends.constBits() + runFrom * sizeof(QRgb);
  const qsizetype stride = slices.ends.bytesPerLine();
  auto colourAt = [&](int y) { return *reinterpret_cast<const QRgb *>(column + y * stride); };
  for (int y = part.top(); y <= part.bottom();) {
    const QRgb colour = colourAt(y);
    int end = y + 1;
    while (end <= part.bottom() && end - y < kFillRows && colourAt(end) == colour) ++end;
    if (qAlpha(colour) != 0)
      painter.fillRect(QRect(origin + QPoint(first, y), QSize(last - first, end - y)),
                       QColor::fromRgba(qUnpremultiply(colour)));
    y = end;
  }
}
