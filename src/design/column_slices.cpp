#include "design/column_slices.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Below this many repeated columns the ends are not worth keeping apart.
constexpr int kShortestRun = 64;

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
  const int run = slices.width - slices.left - tail;
  for (int y = 0; y < ends.height(); ++y) {
    const auto *from = reinterpret_cast<const QRgb *>(ends.constScanLine(y));
    auto *to = reinterpret_cast<QRgb *>(image.scanLine(y));
    std::memcpy(to, from, size_t(slices.left) * sizeof(QRgb));
    std::fill(to + slices.left, to + slices.left + run, from[slices.left]);
    std::memcpy(to + slices.left + run, from + slices.left + 1, size_t(tail) * sizeof(QRgb));
  }
  return image;
}
