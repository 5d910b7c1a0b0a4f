#include "design/blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Box widths whose three passes approximate a gaussian of `sigma`.
std::array<int, 3> boxesFor(double sigma) {
  const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double m =
      std::round((12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4.0 * lower - 4));
  std::array<int, 3> sizes{};
  for (int i = 0; i < 3; ++i) sizes[i] = i < m ? lower : upper;
  return sizes;
}

// The floor of every running sum a box of width `div` can hold (at most 255 × div) divided
// by the width, looked up instead of divided per channel.
class BoxDivider {
 public:
  explicit BoxDivider(int div) : m_quotients(size_t(255) * div + 1) {
    // Each quotient repeats `div` times.
    for (size_t q = 0; q < 255; ++q) std::fill_n(m_quotients.begin() + q * div, div, quint8(q));
    m_quotients.back() = 255;
  }
  quint32 operator()(quint32 sum) const { return m_quotients[sum]; }

 private:
  std::vector<quint8> m_quotients;
};

// One running-sum box pass along every row, edges clamped: the row is read from a copy padded
// with its end pixels, so the loop needs no bounds.
void rowPass(const quint32 *src, quint32 *dst, int w, int h, int stride, int radius,
             const BoxDivider &divide, std::vector<quint32> &padded) {
  padded.resize(size_t(w) + 2 * size_t(radius) + 1);
  for (int y = 0; y < h; ++y) {
    const quint32 *in = src + size_t(y) * stride;
    quint32 *out = dst + size_t(y) * stride;
    // padded[radius + i] is the row's pixel i, clamped to the row.
    std::fill(padded.begin(), padded.begin() + radius, in[0]);
    std::copy(in, in + w, padded.begin() + radius);
    std::fill(padded.begin() + radius + w, padded.end(), in[w - 1]);
    quint32 b = 0, g = 0, r = 0, a = 0;
    for (int i = 0; i <= 2 * radius; ++i) {
      const quint32 px = padded[size_t(i)];
      b += px & 0xff;
      g += (px >> 8) & 0xff;
      r += (px >> 16) & 0xff;
      a += px >> 24;
    }
    const quint32 *enter = padded.data() + 2 * size_t(radius) + 1;
    const quint32 *leave = padded.data();
    for (int i = 0; i < w; ++i) {
      out[i] = divide(b) | (divide(g) << 8) | (divide(r) << 16) | (divide(a) << 24);
      const quint32 in = enter[i], gone = leave[i];
      b += (in & 0xff) - (gone & 0xff);
      g += ((in >> 8) & 0xff) - ((gone >> 8) & 0xff);
      r += ((in >> 16) & 0xff) - ((gone >> 16) & 0xff);
      a += (in >> 24) - (gone >> 24);
    }
  }
}

// The same pass along every column, a row at a time: each channel of each column keeps its
// own running sum, so memory is read in order.
void columnPass(const quint32 *src, quint32 *dst, int w, int h, int stride, int radius,
                const BoxDivider &divide, std::vector<quint32> &sums) {
  const size_t n = size_t(w) * 4;
  sums.assign(n, 0);
  auto bytes = [&](int y) {
    return reinterpret_cast<const quint8 *>(src + size_t(std::clamp(y, 0, h - 1)) * stride);
  };
  for (int y = -radius; y <= radius; ++y) {
    const quint8 *row = bytes(y);
    for (size_t k = 0; k < n; ++k) sums[k] += row[k];
  }
  for (int y = 0; y < h; ++y) {
    auto *out = reinterpret_cast<quint8 *>(dst + size_t(y) * stride);
    const quint8 *enter = bytes(y + radius + 1);
    const quint8 *leave = bytes(y - radius);
    for (size_t k = 0; k < n; ++k) {
      out[k] = quint8(divide(sums[k]));
      sums[k] += quint32(enter[k]) - quint32(leave[k]);
    }
  }
}

}  // namespace

void boxBlur(QImage &image, int box) {
  if (box < 1 || image.isNull()) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = image.width(), h = image.height();
  const int stride = static_cast<int>(image.bytesPerLine() / 4);
  auto *data = reinterpret_cast<quint32 *>(image.bits());
  std::vector<quint32> scratch(static_cast<size_t>(stride) * h);
  std::vector<quint32> line;
  const int r = (box | 1) / 2;
  const BoxDivider divide(2 * r + 1);
  rowPass(data, scratch.data(), w, h, stride, r, divide, line);
  columnPass(scratch.data(), data, w, h, stride, r, divide, line);
}

void blurImage(QImage &image, double sigma) {
  if (sigma < 0.5 || image.isNull()) return;
  for (int box : boxesFor(sigma)) boxBlur(image, box);
}

QImage downscaledBlur(const QImage &source, double sigma, double scale) {
  const QSize small(std::max(1, static_cast<int>(std::ceil(source.width() * scale))),
                    std::max(1, static_cast<int>(std::ceil(source.height() * scale))));
  QImage out = source.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  blurImage(out, sigma * scale);
  return out;
}

double shadowSigma(double blurRadius) {
  return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}
